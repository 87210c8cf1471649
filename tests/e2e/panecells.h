// The cells of a tmux pane as `capture-pane -p -e` shows them: each cell's
// character and the colours and attributes it is drawn in.
#pragma once

#include <string>
#include <vector>

namespace fileopen::test {

// An exact colour (38;2;r;g;b) among the colour numbers: above the table's 0-255.
constexpr int exactColour(int rgb) {
    return 0x1000000 | rgb;
}

struct PaneCell {
    std::string glyph;    // UTF-8; in the line-drawing set its VT100 character
    int foreground = -1;  // -1 the terminal's default, 0-255 its table, else exactColour
    int background = -1;
    bool bold = false;
    bool reverse = false;
    bool lineDrawing = false;  // drawn from the line-drawing set
};

using PaneRow = std::vector<PaneCell>;

// The rows of the capture, cell by cell.
std::vector<PaneRow> parsePane(const std::string& capture);

// Row and column 1-based, as on the terminal; a cell whose glyph is "(none)"
// where the capture has none.
const PaneCell& cellAt(const std::vector<PaneRow>& pane, int row, int column);

}  // namespace fileopen::test
