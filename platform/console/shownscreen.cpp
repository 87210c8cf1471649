/*
 * Copies the screen's cells into the form the writer compares and sends. With colours they pass
 * unchanged; without, a blank takes the text colour of the last character before it on the same
 * background, so the two do not differ in text colour.
 */
#include "platform/console/shownscreen.h"

#include <cstdint>
#include <optional>

namespace fileopen {
namespace {

bool isBlank(std::uint8_t character) {
    return character == ' ' || character == 0x00 || character == 0xFF;
}

}  // namespace

ShownCells shownCells(const TextScreen& screen, ColourMode colours) {
    ShownCells cells;
    for (int row = 1; row <= screenRows; ++row) {
        auto& shownRow = cells[static_cast<std::size_t>(row - 1)];
        std::optional<std::uint8_t> textBefore;  // of the text before, on this background
        std::uint8_t background = 0;
        for (int column = 1; column <= screenColumns; ++column) {
            Cell cell = screen.cell(row, column);
            if (colours == ColourMode::None) {
                if (column == 1 || cell.background != background) {
                    background = cell.background;
                    textBefore.reset();
                }
                // After a character in 15 on 1, a blank in 7 on 1 becomes 15 on 1. Blanks at the
                // start of a background stretch keep their own colour.
                if (!isBlank(cell.character)) {
                    textBefore = cell.text;
                } else if (textBefore) {
                    cell.text = *textBefore;
                }
            }
            shownRow[static_cast<std::size_t>(column - 1)] = cell;
        }
    }
    return cells;
}

}  // namespace fileopen
