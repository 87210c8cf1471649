// The OK and Cancel buttons.
#include <string>

#include "dialog/dialog.h"
#include "platform/ascii.h"
#include "platform/console/keys.h"

namespace fileopen {

namespace {

// Runs the turn of a focused button: it highlights that button, takes keys and mouse events until
// one ends the turn, and leaves the next action in the dialog's state for the dispatcher. Both
// exported handlers share one loop, and a click goes through the same key function as Enter. A
// turn that passes the focus on redraws the row unfocused first.
enum class Button { Ok, Cancel };

DialogState ownStop(Button button) {
    return button == Button::Ok ? DialogState::OkButton : DialogState::CancelButton;
}

void drawButtons(Dialog& dialog, Button focused) {
    Console& console = dialog.console;
    const DialogColours& colours = dialog.colours;
    const int row = dialog.layout.buttonRow();
    console.setColour(focused == Button::Ok ? colours.highlightedText : colours.text,
                      colours.background);
    console.locate(row, dialog.layout.okColumn());
    console.printText(okLabel);
    console.setColour(focused == Button::Cancel ? colours.highlightedText : colours.text,
                      colours.background);
    console.locate(row, dialog.layout.cancelColumn());
    console.printText(cancelLabel);
    console.placeCursor(
        row, focused == Button::Ok ? dialog.layout.okColumn() : dialog.layout.cancelColumn());
}

// Acts on one key (already upper-cased); true when the key ends the button's turn.
bool actOnButtonKey(Dialog& dialog, Button button, const std::string& key) {
    const bool ok = button == Button::Ok;
    if (key == keys::esc) {
        dialog.state = DialogState::Cancel;
        return true;
    }
    if (key == keys::enter) {
        dialog.state = ok ? DialogState::Accept : DialogState::Cancel;
        return true;
    }
    // From OK, Tab gives Cancel and Shift+Tab the directory list; from Cancel, Tab wraps round to
    // the name field.
    if (const auto next = stopAfterKey(ownStop(button), key)) {
        dialog.state = *next;
        restoreButtonRow(dialog);
        return true;
    }
    // An empty key keeps the turn going silently; only a real key without a use here beeps.
    if (!key.empty()) {
        dialog.console.beep();
    }
    return false;
}

void buttonHandler(Dialog& dialog, Button button) {
    const DialogState own = ownStop(button);
    drawButtons(dialog, button);
    // A click on a button presses it, as Enter does.
    if (takeMouseEntry(dialog, own)) {
        // The result can be dropped, since Enter ends the turn on either button.
        actOnButtonKey(dialog, button, keys::enter);
        return;
    }
    for (;;) {
        const InputEvent input = dialog.console.pollInput();
        if (!input.mouse) {
            if (actOnButtonKey(dialog, button, upperCase(input.key))) {
                return;
            }
            continue;
        }
        const MouseStep step = mouseStep(dialog, own, *input.mouse);
        // The mouse step has already set the next state, so only the highlight is left to undo.
        if (step.leave) {
            restoreButtonRow(dialog);
            return;
        }
        if (step.here) {
            actOnButtonKey(dialog, button, keys::enter);
            return;
        }
    }
}

}  // namespace

void restoreButtonRow(Dialog& dialog) {
    const DialogLayout& layout = dialog.layout;
    // With the default layout the columns are 27 and 44, so 17 less the 6 cells of the OK label
    // leaves 11 blanks. The subtraction is unsigned: columns closer than the label's width would
    // wrap to a huge count.
    const auto gap =
        static_cast<std::size_t>(layout.cancelColumn() - layout.okColumn()) - okLabel.size();
    dialog.console.setColour(dialog.colours.text, dialog.colours.background);
    dialog.console.locate(layout.buttonRow(), layout.okColumn());
    dialog.console.printText(std::string(okLabel) + std::string(gap, ' ') +
                             std::string(cancelLabel));
}

void okButtonHandler(Dialog& dialog) {
    buttonHandler(dialog, Button::Ok);
}

void cancelButtonHandler(Dialog& dialog) {
    buttonHandler(dialog, Button::Cancel);
}

}  // namespace fileopen
