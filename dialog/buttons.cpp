// The OK and Cancel buttons.
#include <string>

#include "dialog/dialog.h"
#include "platform/ascii.h"
#include "platform/console/keys.h"

namespace fileopen {

namespace {

enum class Button { Ok, Cancel };

void drawButtons(Dialog& dialog, Button focused) {
    Console& console = dialog.console;
    const DialogColours& colours = dialog.colours;
    const int row = dialog.layout.top + 20;
    console.setColour(focused == Button::Ok ? colours.highlightedText : colours.text,
                      colours.background);
    console.locate(row, dialog.layout.left + 7);
    console.printText("< OK >");
    console.setColour(focused == Button::Cancel ? colours.highlightedText : colours.text,
                      colours.background);
    console.locate(row, dialog.layout.left + 24);
    console.printText("< Abbrechen >");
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
    if (key == keys::tab) {
        dialog.state = ok ? DialogState::CancelButton : DialogState::NameField;
        restoreButtonRow(dialog);
        return true;
    }
    if (key == keys::shiftTab) {
        dialog.state = ok ? DialogState::DirList : DialogState::OkButton;
        restoreButtonRow(dialog);
        return true;
    }
    if (!key.empty()) {
        dialog.console.beep();
    }
    return false;
}

void buttonHandler(Dialog& dialog, Button button) {
    drawButtons(dialog, button);
    while (!actOnButtonKey(dialog, button, upperCase(dialog.console.pollKey()))) {
    }
}

}  // namespace

void restoreButtonRow(Dialog& dialog) {
    dialog.console.setColour(dialog.colours.text, dialog.colours.background);
    dialog.console.locate(dialog.layout.top + 20, dialog.layout.left + 7);
    dialog.console.printText("< OK >           < Abbrechen >");
}

void okButtonHandler(Dialog& dialog) {
    buttonHandler(dialog, Button::Ok);
}

void cancelButtonHandler(Dialog& dialog) {
    buttonHandler(dialog, Button::Cancel);
}

}  // namespace fileopen
