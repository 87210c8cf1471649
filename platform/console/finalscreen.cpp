/*
 * Turns a text screen into one string of glyphs and escape sequences that redraws it. Blank rows
 * at the bottom and blank cells at the end of a row are cut off first, then the rows are written
 * with their colours. Relative moves then bring the cursor from the last row written to its own
 * place.
 */
#include "platform/console/finalscreen.h"

#include <algorithm>

#include "platform/console/lookalikes.h"
#include "platform/console/terminalenv.h"

namespace fileopen {

namespace {

bool isBlankGlyph(std::uint8_t character) {
    return character == ' ' || character == 0 || character == 0xFF;
}

// A cell that shows nothing on the terminal's usual black: no visible character
// and no background colour.
bool isPlainBlank(const Cell& cell) {
    return cell.background == 0 && (isBlankGlyph(cell.character) || cell.text == cell.background);
}

bool isPlainBlankRow(const TextScreen& screen, int row) {
    for (int column = 1; column <= screenColumns; ++column) {
        if (!isPlainBlank(screen.cell(row, column))) {
            return false;
        }
    }
    return true;
}

std::string finalRowText(const TextScreen& screen, int row, bool utf8, ColourMode colours) {
    int last = screenColumns;
    while (last > 0 && isPlainBlank(screen.cell(row, last))) {
        --last;
    }
    std::string text;
    std::string current;  // SGR in force, "" for the terminal's own colours
    for (int column = 1; column <= last; ++column) {
        const Cell& cell = screen.cell(row, column);
        const bool plain = isPlainBlank(cell) || (cell.text == 7 && cell.background == 0);
        const std::string wanted =
            plain ? std::string()
                  : selectGraphicRendition(terminalStyle(cell.text, cell.background, colours));
        if (wanted != current) {
            // Sent only on a change and with no reset between two colour styles, so a rendition
            // must replace the one before it completely.
            text += wanted.empty() ? "\x1b[0m" : wanted;
            current = wanted;
        }
        text += glyphText(shownCharacter(cell), utf8);
    }
    // The next row starts with an empty current, so colours left on here would spill into it.
    if (!current.empty()) {
        text += "\x1b[0m";
    }
    return text;
}

}  // namespace

std::string finalScreenText(const TextScreen& screen, bool utf8, ColourMode colours) {
    int lastRow = screenRows;
    while (lastRow > 0 && isPlainBlankRow(screen, lastRow)) {
        --lastRow;
    }
    // A cursor below the last visible row needs line ends down to it: last row 3 and cursor row 5
    // add two empty rows.
    const int rows = std::max(lastRow, screen.cursorRow());
    std::string text = "\x1b[H\x1b[2J";
    for (int row = 1; row <= rows; ++row) {
        if (row > 1) {
            text += "\r\n";
        }
        if (row <= lastRow) {
            text += finalRowText(screen, row, utf8, colours);
        }
    }
    if (rows > screen.cursorRow()) {
        text += "\x1b[" + std::to_string(rows - screen.cursorRow()) + "A";
    }
    text += "\r";
    // Column 5 moves right by 4; column 1 sends nothing, as terminals take a count of 0 as 1.
    if (screen.cursorColumn() > 1) {
        text += "\x1b[" + std::to_string(screen.cursorColumn() - 1) + "C";
    }
    return text;
}

}  // namespace fileopen
