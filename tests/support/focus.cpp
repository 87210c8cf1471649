/*
 * Works out from the drawn screen alone which stop of the dialog has the focus. focusOf() tests
 * every stop independently and collects those that look focused; panes and buttons are judged by
 * their colours, the name field by its marker. No stop and several stops are results of their own,
 * so a screen drawn wrongly shows up in a comparison. All positions come from the layout
 * constants.
 */
#include "support/focus.h"

#include <vector>

#include "support/layout.h"

namespace fileopen::test {

namespace {

bool isHighlighted(const Cell& cell) {
    return cell.text == 15 && cell.background == 7;
}

// One cell in other colours is enough to fail, so a half-painted row or button does not count.
bool allHighlighted(const TextScreen& screen, int row, int column, int width) {
    for (int c = column; c < column + width; ++c) {
        if (!isHighlighted(screen.cell(row, c))) {
            return false;
        }
    }
    return true;
}

// The marker may stand past the field's 14 cells when a long mask fills them.
bool nameFieldHasTheMarker(const TextScreen& screen) {
    for (int column = layout::nameColumn; column < layout::nameBracketColumn; ++column) {
        const Cell& cell = screen.cell(layout::nameRow, column);
        // The colours are checked too, since an underscore may also be part of the mask in the
        // field.
        if (cell.character == '_' && isHighlighted(cell)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, Focus focus) {
    switch (focus) {
        case Focus::None:
            return out << "no stop";
        case Focus::NameField:
            return out << "the name field";
        case Focus::FileList:
            return out << "the file pane";
        case Focus::DirectoryList:
            return out << "the directory pane";
        case Focus::OkButton:
            return out << "< OK >";
        case Focus::CancelButton:
            return out << "< Abbrechen >";
        case Focus::Several:
            return out << "several stops";
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // when a new one is not handled.
    return out;
}

// Gives the row within the pane, counted from 0, or -1 when none is highlighted and -2 when
// several are.
int highlightedPaneRow(const TextScreen& screen, int paneColumn) {
    int found = -1;
    for (int row = 0; row < layout::paneRows; ++row) {
        if (allHighlighted(screen, layout::firstPaneRow + row, paneColumn, layout::entryWidth)) {
            // With rows 2 and 5 highlighted, found goes from -1 to 2 and then to -2, where it
            // stays for any further row.
            found = found == -1 ? row : -2;
        }
    }
    return found;
}

Focus focusOf(const TextScreen& screen) {
    std::vector<Focus> found;
    if (nameFieldHasTheMarker(screen)) {
        found.push_back(Focus::NameField);
    }
    // The comparison is with -1, so a pane with several highlighted rows (-2) still counts as
    // focused. A test that needs exactly one row has to ask highlightedPaneRow() itself.
    if (highlightedPaneRow(screen, layout::filePaneColumn) != -1) {
        found.push_back(Focus::FileList);
    }
    if (highlightedPaneRow(screen, layout::dirPaneColumn) != -1) {
        found.push_back(Focus::DirectoryList);
    }
    if (allHighlighted(screen, layout::buttonRow, layout::okColumn, layout::okWidth)) {
        found.push_back(Focus::OkButton);
    }
    if (allHighlighted(screen, layout::buttonRow, layout::cancelColumn, layout::cancelWidth)) {
        found.push_back(Focus::CancelButton);
    }
    if (found.empty()) {
        return Focus::None;
    }
    return found.size() == 1 ? found.front() : Focus::Several;
}

}  // namespace fileopen::test
