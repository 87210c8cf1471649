// The two list panes: ten-row windows over the record files, with their focus handlers.
#include <string>

#include "dialog/dialog.h"
#include "platform/ascii.h"
#include "platform/console/keys.h"

namespace fileopen {

namespace {

constexpr int windowRows = 10;
constexpr int recordBytes = 14;
constexpr int entryWidth = 12;

struct PaneView {
    const std::string& recordFile;
    std::int64_t count;
    int column;
};

PaneView filePane(const Dialog& dialog) {
    return {dialog.tempFiles.fileRecords, dialog.fileCount, dialog.layout.left + 4};
}

PaneView dirPane(const Dialog& dialog) {
    return {dialog.tempFiles.dirRecords, dialog.dirCount, dialog.layout.left + 24};
}

void drawEmptyFileList(Dialog& dialog) {
    Console& console = dialog.console;
    console.setColour(dialog.colours.text, dialog.colours.background);
    console.locate(dialog.layout.top + 11, dialog.layout.left + 5);
    console.printLine("  keine");
    console.locate(dialog.layout.top + 12, dialog.layout.left + 5);
    console.printLine(" Dateien");
}

void drawPane(Dialog& dialog, const PaneView& view) {
    DosMachine& dos = dialog.dos;
    Console& console = dialog.console;
    ListPane& pane = dialog.pane;
    const int file = dos.openForRecords(view.recordFile).value_or(0);
    clampPane(pane, view.count);
    dos.seekTo(file, recordBytes * pane.firstShown + 1);
    for (int row = 0; row < windowRows; ++row) {
        const std::string record = dos.readBytes(file, recordBytes).value_or("");
        if (dos.atEnd(file)) {
            break;
        }
        if (pane.active && row == pane.cursor) {
            console.setColour(dialog.colours.highlightedText, dialog.colours.background);
            dialog.selectedName = nameFromRecord(record);
        } else {
            console.setColour(dialog.colours.text, dialog.colours.background);
        }
        console.locate(dialog.layout.top + 8 + row, view.column);
        console.printLine(record.substr(0, entryWidth));
    }
    dos.closeFile(file);
}

enum class PaneKind { Files, Directories };

void draw(Dialog& dialog, PaneKind kind) {
    if (kind == PaneKind::Files) {
        drawFileList(dialog);
    } else {
        drawDirList(dialog);
    }
}

void leave(Dialog& dialog, PaneKind kind) {
    dialog.pane.active = false;
    draw(dialog, kind);
}

void takeHighlightedEntry(Dialog& dialog, PaneKind kind) {
    dialog.pane.active = false;
    draw(dialog, kind);
    if (kind == PaneKind::Files) {
        dialog.nameText = dialog.selectedName;
        dialog.nameLength = static_cast<int>(dialog.nameText.size());
        dialog.state = DialogState::NameField;
    } else {
        changeToEntry(dialog);
    }
}

// Acts on one key (already upper-cased); true when the key ends the pane's turn.
bool actOnPaneKey(Dialog& dialog, PaneKind kind, const std::string& key) {
    const bool files = kind == PaneKind::Files;
    ListPane& pane = dialog.pane;
    if (key == keys::enter) {
        takeHighlightedEntry(dialog, kind);
        return true;
    }
    if (key == keys::esc) {
        dialog.state = DialogState::Cancel;
        return true;
    }
    if (key == keys::tab) {
        dialog.state = files ? DialogState::DirList : DialogState::OkButton;
        return true;
    }
    if (key == keys::shiftTab) {
        dialog.state = files ? DialogState::NameField : DialogState::FileList;
        return true;
    }
    if (key == keys::up) {
        --pane.cursor;
    } else if (key == keys::down) {
        ++pane.cursor;
    } else if (key == keys::home) {
        pane.cursor = 0;
        pane.firstShown = 0;
    } else if (key == keys::end) {
        const std::int64_t count = files ? dialog.fileCount : dialog.dirCount;
        pane.cursor = count;
        pane.firstShown = count;
    } else {
        dialog.console.beep();
        return false;
    }
    draw(dialog, kind);
    return false;
}

void paneHandler(Dialog& dialog, PaneKind kind) {
    dialog.pane.active = true;
    dialog.pane.cursor = 0;
    dialog.pane.firstShown = 0;
    draw(dialog, kind);
    for (;;) {
        const std::string key = upperCase(dialog.console.pollKey());
        if (!key.empty() && actOnPaneKey(dialog, kind, key)) {
            leave(dialog, kind);
            return;
        }
    }
}

}  // namespace

// Brings the cursor and the window back into the list, in this order.
void clampPane(ListPane& pane, std::int64_t count) {
    if (pane.cursor > count - 1) {
        pane.cursor = count - 1;
    }
    if (pane.cursor > windowRows - 1) {
        pane.cursor = windowRows - 1;
        pane.firstShown += 1;
    }
    if (pane.firstShown + windowRows > count) {
        pane.firstShown = count - windowRows;
    }
    if (pane.firstShown < 0) {
        pane.firstShown = 0;
    }
    if (pane.cursor < 0) {
        pane.cursor = 0;
        pane.firstShown -= 1;
        if (pane.firstShown < 0) {
            pane.firstShown = 0;
        }
    }
}

// Characters 1 to 8 without trailing blanks, then characters 9 to 12 unchanged.
std::string nameFromRecord(const std::string& record) {
    std::string name = record.substr(0, 8);
    name.erase(name.find_last_not_of(' ') + 1);
    return name + (record.size() > 8 ? record.substr(8, 4) : std::string());
}

void drawFileList(Dialog& dialog) {
    if (dialog.fileCount == 0) {
        drawEmptyFileList(dialog);
        return;
    }
    drawPane(dialog, filePane(dialog));
}

void drawDirList(Dialog& dialog) {
    drawPane(dialog, dirPane(dialog));
}

void fileListHandler(Dialog& dialog) {
    paneHandler(dialog, PaneKind::Files);
}

void dirListHandler(Dialog& dialog) {
    paneHandler(dialog, PaneKind::Directories);
}

}  // namespace fileopen
