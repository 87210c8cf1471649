// The long name: the host name of the entry the focused list highlights, on the
// blank row under the directory, for a dialog asked to show it.
#include <string>
#include <vector>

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

// The characters' cells joined, cut to the row with an ellipsis in the middle of
// a longer name; a character's look-alike is kept or left out whole, so that no
// part of one reads as a letter of the name.
std::string shownLongName(const std::vector<std::string>& characters) {
    std::size_t width = 0;
    for (const std::string& character : characters) {
        width += character.size();
    }
    std::string head;
    if (width <= longNameWidth) {
        for (const std::string& character : characters) {
            head += character;
        }
        return head;
    }
    std::size_t first = 0;
    while (first < characters.size() && head.size() + characters[first].size() <= keptHead) {
        head += characters[first++];
    }
    const std::size_t keptTail = longNameWidth - keptHead - ellipsis.size();
    std::string tail;
    for (std::size_t last = characters.size(); last > first; --last) {
        const std::string& character = characters[last - 1];
        if (tail.size() + character.size() > keptTail) {
            break;
        }
        tail.insert(0, character);
    }
    return head + std::string(ellipsis) + tail;
}

}  // namespace

void showLongName(Dialog& dialog) {
    if (!dialog.longNames) {
        return;
    }
    std::string shown;
    if (dialog.pane.active) {
        shown =
            shownLongName(localeCharactersToCp437(highlightedHostName(dialog), localeCodeSet()));
    }
    shown.resize(longNameWidth, ' ');
    Console& console = dialog.console;
    console.setColour(dialog.colours.text, dialog.colours.background);
    console.locate(dialog.layout.longNameRow(), dialog.layout.left + 2);
    console.printText(shown);
}

}  // namespace fileopen
