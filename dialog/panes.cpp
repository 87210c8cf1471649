// The two list panes: ten-row windows over the record files, with their focus handlers.
#include <optional>
#include <string>
#include <string_view>

#include "dialog/dialog.h"
#include "platform/ascii.h"
#include "platform/console/keys.h"

namespace fileopen {

namespace {

constexpr int recordBytes = 14;
// How many rows one turn of the wheel moves, as that many Up or Down keys.
constexpr int wheelRows = 3;

struct PaneView {
    const std::string& recordFile;
    std::int64_t count;
    int column;
    std::int64_t& shownFrom;
};

PaneView filePane(Dialog& dialog) {
    return {dialog.tempFiles.fileRecords, dialog.fileCount, dialog.layout.filePaneColumn(),
            dialog.fileShownFrom};
}

PaneView dirPane(Dialog& dialog) {
    return {dialog.tempFiles.dirRecords, dialog.dirCount, dialog.layout.dirPaneColumn(),
            dialog.dirShownFrom};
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
    DosServices& dos = dialog.dos;
    Console& console = dialog.console;
    ListPane& pane = dialog.pane;
    const int file = dos.openForRecords(view.recordFile).value_or(0);
    clampPane(pane, view.count);
    view.shownFrom = pane.firstShown;
    dos.seekTo(file, recordBytes * pane.firstShown + 1);
    for (int row = 0; row < paneWindowRows; ++row) {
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
        console.locate(dialog.layout.paneRow(row), view.column);
        console.printLine(record.substr(0, entryWidth));
    }
    dos.closeFile(file);
}

enum class PaneKind { Files, Directories };

DialogState ownStop(PaneKind kind) {
    return kind == PaneKind::Files ? DialogState::FileList : DialogState::DirList;
}

// The pane drawn as the handler has it, with the long name of the highlighted
// entry; while it has the focus, the cursor on the first character of that entry.
void draw(Dialog& dialog, PaneKind kind) {
    const PaneView view = kind == PaneKind::Files ? filePane(dialog) : dirPane(dialog);
    if (kind == PaneKind::Files) {
        drawFileList(dialog);
    } else {
        drawDirList(dialog);
    }
    showLongName(dialog);
    if (dialog.pane.active) {
        dialog.console.placeCursor(dialog.layout.paneRow(static_cast<int>(dialog.pane.cursor)),
                                   view.column);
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
    if (const auto next = stopAfterKey(ownStop(kind), key)) {
        dialog.state = *next;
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

// Acts on what a mouse event asks of the pane, which has the focus; true when it
// ends the pane's turn. A click on a row below the last entry changes nothing.
bool actOnPaneAim(Dialog& dialog, PaneKind kind, const MouseAim& aim) {
    if (aim.act == MouseAim::Act::WheelUp || aim.act == MouseAim::Act::WheelDown) {
        const std::string& key = aim.act == MouseAim::Act::WheelUp ? keys::up : keys::down;
        for (int row = 0; row < wheelRows; ++row) {
            actOnPaneKey(dialog, kind, key);
        }
        return false;
    }
    const PaneView view = kind == PaneKind::Files ? filePane(dialog) : dirPane(dialog);
    if (view.shownFrom + aim.windowRow >= view.count) {
        return false;
    }
    dialog.pane.cursor = aim.windowRow;
    draw(dialog, kind);
    return aim.act == MouseAim::Act::DoubleClick && actOnPaneKey(dialog, kind, keys::enter);
}

void paneHandler(Dialog& dialog, PaneKind kind) {
    const PaneView view = kind == PaneKind::Files ? filePane(dialog) : dirPane(dialog);
    const DialogState own = ownStop(kind);
    const std::optional<MouseAim> entry = takeMouseEntry(dialog, own);
    dialog.pane.active = true;
    dialog.pane.cursor = 0;
    // Taken with the mouse, the pane keeps the window that was pointed into.
    dialog.pane.firstShown = entry ? view.shownFrom : 0;
    draw(dialog, kind);
    bool done = entry && actOnPaneAim(dialog, kind, *entry);
    while (!done) {
        const InputEvent input = dialog.console.pollInput();
        if (input.mouse) {
            const MouseStep step = mouseStep(dialog, own, *input.mouse);
            done = step.leave || (step.here && actOnPaneAim(dialog, kind, *step.here));
        } else {
            const std::string key = upperCase(input.key);
            done = !key.empty() && actOnPaneKey(dialog, kind, key);
        }
    }
    leave(dialog, kind);
}

}  // namespace

// Brings the cursor and the window back into the list, in this order.
void clampPane(ListPane& pane, std::int64_t count) {
    if (pane.cursor > count - 1) {
        pane.cursor = count - 1;
    }
    if (pane.cursor > paneWindowRows - 1) {
        pane.cursor = paneWindowRows - 1;
        pane.firstShown += 1;
    }
    if (pane.firstShown + paneWindowRows > count) {
        pane.firstShown = count - paneWindowRows;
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
    return withoutTrailingBlanks(std::string_view(record).substr(0, 8)) +
           (record.size() > 8 ? record.substr(8, 4) : std::string());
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
