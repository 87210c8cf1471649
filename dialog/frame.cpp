// The dialog frame: title bar, boxes, labels and the button row.
#include <string>

#include "dialog/dialog.h"

namespace fileopen {

namespace {

// Code page 437 box characters.
constexpr char topLeft = '\xDA';
constexpr char topRight = '\xBF';
constexpr char bottomLeft = '\xC0';
constexpr char bottomRight = '\xD9';
constexpr char vertical = '\xB3';
constexpr char horizontal = '\xC4';
constexpr char teeRight = '\xC3';
constexpr char teeLeft = '\xB4';

std::string repeated(int count, char c) {
    return std::string(static_cast<std::size_t>(count), c);
}

std::string boxLine(char leftCorner, char fill, char rightCorner, int inner) {
    return leftCorner + repeated(inner, fill) + rightCorner;
}

void writeAt(Console& console, int row, int column, const std::string& text) {
    console.locate(row, column);
    console.printText(text);
}

// The box of the list pane whose entries start at `entryColumn`: its border, a
// blank, the entries, a blank and its border.
void drawPaneBox(Console& console, const DialogLayout& layout, int entryColumn) {
    const int boxLeft = entryColumn - 2;
    writeAt(console, layout.paneRow(-1), boxLeft,
            boxLine(topLeft, horizontal, topRight, paneBoxInterior));
    for (int row = layout.paneRow(0); row < layout.paneRow(paneWindowRows); ++row) {
        writeAt(console, row, boxLeft, boxLine(vertical, ' ', vertical, paneBoxInterior));
    }
    writeAt(console, layout.paneRow(paneWindowRows), boxLeft,
            boxLine(bottomLeft, horizontal, bottomRight, paneBoxInterior));
}

}  // namespace

// left + (40 - length) / 2, rounded to the nearest column, halves to even.
int titleColumn(int left, int titleLength) {
    return static_cast<int>(roundedQuotient(2 * left + 40 - titleLength, 2));
}

void drawFrame(Dialog& dialog) {
    Console& console = dialog.console;
    const int top = dialog.layout.top;
    const int left = dialog.layout.left;
    const DialogColours& colours = dialog.colours;

    console.setColour(colours.text, colours.titleBackground);
    writeAt(console, top, left, repeated(40, ' '));
    writeAt(console, top, titleColumn(left, static_cast<int>(dialog.title.size())), dialog.title);

    console.setColour(colours.text, colours.background);
    writeAt(console, top + 1, left, boxLine(topLeft, horizontal, topRight, 38));
    for (int row = top + 2; row <= top + 20; ++row) {
        writeAt(console, row, left, boxLine(vertical, ' ', vertical, 38));
    }
    writeAt(console, top + 21, left, boxLine(bottomLeft, horizontal, bottomRight, 38));

    const DialogLayout& layout = dialog.layout;
    writeAt(console, layout.nameFieldRow(), left + 2,
            "Dateiname: [" + repeated(nameFieldWidth, ' ') + "]");
    writeAt(console, layout.nameFieldRow(), layout.nameFieldColumn(), dialog.mask);
    console.locate(top + 6, left + 2);
    console.printLine(" Dateien:            Verzeichnisse:");

    // The blanks between the two boxes are the frame's.
    drawPaneBox(console, layout, layout.filePaneColumn());
    drawPaneBox(console, layout, layout.dirPaneColumn());
    writeAt(console, top + 19, left, boxLine(teeRight, horizontal, teeLeft, 38));
    restoreButtonRow(dialog);
}

}  // namespace fileopen
