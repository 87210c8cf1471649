/*
 * Turns the text of a captured pane into rows of cells that can be looked up by position.
 * parsePane walks the bytes once with one running style: escape sequences and shift bytes change
 * it, and a character is stored as a copy of it with the glyph filled in. The style carries over
 * line ends, so a colour set on one row holds on the next until something changes it.
 */
#include "e2e/panecells.h"

#include <cstddef>
#include <sstream>

namespace fileopen::test {

namespace {

// An empty item counts as 0, so "1;;7" gives 1, 0, 7; an empty string gives a single 0, which
// makes ESC[m a reset.
std::vector<int> parameterValues(const std::string& parameters) {
    std::vector<int> values;
    std::stringstream stream(parameters);
    for (std::string item; std::getline(stream, item, ';');) {
        values.push_back(item.empty() ? 0 : std::stoi(item));
    }
    if (values.empty()) {
        values.push_back(0);
    }
    return values;
}

// 38 and 48: ;5;N a table colour, ;2;R;G;B an exact one. Returns the values used.
std::size_t extendedColour(const std::vector<int>& values, std::size_t at, int& colour) {
    if (at + 2 < values.size() && values[at + 1] == 5) {
        colour = values[at + 2];
        return 2;
    }
    if (at + 4 < values.size() && values[at + 1] == 2) {
        // 255;128;0 packs to 0xFF8000 and becomes 0x1FF8000; the extra bit keeps exact black apart
        // from table colour 0.
        colour = exactColour(values[at + 2] << 16 | values[at + 3] << 8 | values[at + 4]);
        return 4;
    }
    return 0;
}

void applyRendition(const std::string& parameters, PaneCell& style) {
    const std::vector<int> values = parameterValues(parameters);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int value = values[i];
        if (value == 0) {
            // Line drawing is switched by the shift bytes in parsePane, not by a rendition, so a
            // reset must leave it as it was.
            const bool lineDrawing = style.lineDrawing;
            style = PaneCell{};
            style.lineDrawing = lineDrawing;
        } else if (value == 1) {
            style.bold = true;
        } else if (value == 22) {
            style.bold = false;
        } else if (value == 7) {
            style.reverse = true;
        } else if (value == 27) {
            style.reverse = false;
        } else if (value >= 30 && value <= 37) {
            style.foreground = value - 30;
        } else if (value == 39) {
            style.foreground = -1;
        } else if (value >= 40 && value <= 47) {
            style.background = value - 40;
        } else if (value == 49) {
            style.background = -1;
        } else if (value >= 90 && value <= 97) {
            style.foreground = value - 90 + 8;
        } else if (value >= 100 && value <= 107) {
            style.background = value - 100 + 8;
        } else if (value == 38) {
            // Skips the values used up: in 38;5;1 the 1 is a table colour and must not be read as
            // bold.
            i += extendedColour(values, i, style.foreground);
        } else if (value == 48) {
            i += extendedColour(values, i, style.background);
        }
    }
}

}  // namespace

std::vector<PaneRow> parsePane(const std::string& capture) {
    std::vector<PaneRow> rows(1);
    PaneCell style;
    for (std::size_t at = 0; at < capture.size();) {
        const auto byte = static_cast<unsigned char>(capture[at]);
        if (byte == '\n') {
            rows.emplace_back();
            ++at;
        } else if (byte == 0x1B && at + 1 < capture.size() && capture[at + 1] == '[') {
            const std::size_t end = capture.find('m', at + 2);
            if (end == std::string::npos) {
                break;
            }
            applyRendition(capture.substr(at + 2, end - at - 2), style);
            at = end + 1;
        } else if (byte == 0x0E || byte == 0x0F) {
            style.lineDrawing = byte == 0x0E;
            ++at;
        } else {
            // The lead byte gives the UTF-8 length: 0xC3 starts a character of two bytes, 0xE2 one
            // of three.
            const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
            PaneCell cell = style;
            cell.glyph = capture.substr(at, length);
            rows.back().push_back(cell);
            at += length;
        }
    }
    return rows;
}

const PaneCell& cellAt(const std::vector<PaneRow>& pane, int row, int column) {
    static const PaneCell missing{"(none)"};
    // Row 0 wraps to the largest size_t, so the upper-bound test below also rejects positions
    // under 1.
    const auto r = static_cast<std::size_t>(row - 1);
    const auto c = static_cast<std::size_t>(column - 1);
    return r < pane.size() && c < pane[r].size() ? pane[r][c] : missing;
}

}  // namespace fileopen::test
