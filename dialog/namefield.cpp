// The file-name field: typing, Backspace, and the keys that leave it.
#include <algorithm>
#include <string>

#include "dialog/dialog.h"
#include "platform/console/keys.h"
#include "platform/dos/masks.h"

namespace fileopen {

namespace {

// A character key is its one byte (any other key is NUL and a scan code).
bool isNameKey(const std::string& key) {
    return key.size() == 1 && isNameCharacter(key.front());
}

// The cursor on the insertion point, where the marker stands; a text longer than
// the field (a caller's mask) keeps it on the screen's last column.
void placeCursorOnMarker(Dialog& dialog) {
    const std::size_t column =
        static_cast<std::size_t>(dialog.layout.nameFieldColumn()) + dialog.nameText.size();
    dialog.console.placeCursor(dialog.layout.nameFieldRow(),
                               static_cast<int>(std::min<std::size_t>(column, screenColumns)));
}

void enterField(Dialog& dialog) {
    Console& console = dialog.console;
    const int row = dialog.layout.nameFieldRow();
    const int column = dialog.layout.nameFieldColumn();
    console.setColour(dialog.colours.highlightedText, dialog.colours.background);
    console.locate(row, column);
    console.printText(std::string(14, ' '));
    console.locate(row, column);
    console.printText(dialog.nameText);
    console.printText("_ ");
    placeCursorOnMarker(dialog);
}

void acceptName(Dialog& dialog) {
    if (hasWildcards(dialog.nameText)) {
        deleteTempFiles(dialog);
        dialog.mask = dialog.nameText;
        dialog.state = DialogState::ApplyMask;
    } else {
        dialog.state = DialogState::Accept;
    }
}

// Acts on one key; true when the key ends the field's turn.
bool actOnFieldKey(Dialog& dialog, const std::string& key) {
    if (isNameKey(key)) {
        if (dialog.nameLength < static_cast<int>(longestName)) {
            dialog.nameText += key;
            dialog.nameLength += 1;
        }
        redrawNameField(dialog);
        return false;
    }
    if (key == keys::backspace) {
        if (dialog.nameLength > 0) {
            dialog.nameLength -= 1;
            dialog.nameText.resize(static_cast<std::size_t>(dialog.nameLength));
        }
        redrawNameField(dialog);
        return false;
    }
    if (const auto next = stopAfterKey(DialogState::NameField, key)) {
        dialog.state = *next;
        leaveNameField(dialog);
        return true;
    }
    if (key == keys::enter) {
        acceptName(dialog);
        return true;
    }
    if (key == keys::esc) {
        dialog.state = DialogState::Cancel;
        return true;
    }
    if (!key.empty()) {
        dialog.console.beep();
    }
    return false;
}

}  // namespace

void redrawNameField(Dialog& dialog) {
    dialog.console.locate(dialog.layout.nameFieldRow(), dialog.layout.nameFieldColumn());
    dialog.console.printText(dialog.nameText);
    dialog.console.printLine("_ ");
    placeCursorOnMarker(dialog);
}

void leaveNameField(Dialog& dialog) {
    Console& console = dialog.console;
    console.setColour(dialog.colours.text, dialog.colours.background);
    console.locate(dialog.layout.nameFieldRow(), dialog.layout.nameFieldColumn());
    console.printText(dialog.nameText);
    console.printLine("  ");
}

void nameFieldHandler(Dialog& dialog) {
    enterField(dialog);
    // A click on the field only gives it the focus.
    takeMouseEntry(dialog, DialogState::NameField);
    for (;;) {
        const InputEvent input = dialog.console.pollInput();
        if (!input.mouse) {
            if (actOnFieldKey(dialog, input.key)) {
                return;
            }
        } else if (mouseStep(dialog, DialogState::NameField, *input.mouse).leave) {
            leaveNameField(dialog);
            return;
        }
    }
}

}  // namespace fileopen
