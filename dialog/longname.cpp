// The long name: the host name of the entry the focused list highlights, on the
// blank row under the directory, for a dialog asked to show it.
#include <string>

#include "dialog/dialog.h"
#include "platform/ascii.h"
#include "platform/localecp437.h"

namespace fileopen {

namespace {

// The row's cells: from the directory's column to one before the frame's right
// line, as the directory uses them.
constexpr std::size_t longNameWidth = 36;
constexpr std::string_view ellipsis = "...";
// Of a name too long for the row, the first cells kept; the rest of the row
// keeps its end, where the extension and the numbers that tell names apart are.
constexpr std::size_t keptHead = 16;

// The host name the highlighted entry stands for; "" for the parent entry, a
// drive entry, and an entry that is no longer there.
std::string highlightedHostName(Dialog& dialog) {
    const std::string name = withoutTrailingBlanks(dialog.selectedName);
    if (name.empty() || name == ".." || name.front() == '[') {
        return "";
    }
    return dialog.dos.hostNameOf(dialog.currentPath + name).value_or("");
}

// Code page 437 cells cut to the row, an ellipsis in the middle of a longer name.
std::string shownLongName(const std::string& cells) {
    if (cells.size() <= longNameWidth) {
        return cells;
    }
    const std::size_t keptTail = longNameWidth - keptHead - ellipsis.size();
    return cells.substr(0, keptHead) + std::string(ellipsis) +
           cells.substr(cells.size() - keptTail);
}

}  // namespace

void showLongName(Dialog& dialog) {
    if (!dialog.longNames) {
        return;
    }
    std::string shown;
    if (dialog.pane.active) {
        shown = shownLongName(localeTextToCp437(highlightedHostName(dialog), localeCodeSet()));
    }
    shown.resize(longNameWidth, ' ');
    Console& console = dialog.console;
    console.setColour(dialog.colours.text, dialog.colours.background);
    console.locate(dialog.layout.longNameRow(), dialog.layout.left + 2);
    console.printText(shown);
}

}  // namespace fileopen
