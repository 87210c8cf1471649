/*
 * Renders a rectangle of a TextScreen as strings that tests can compare. screenText takes a row at
 * a time and passes it through utf8Text and then the trimming; colourMap walks the same rectangle
 * cell by cell and looks each colour pair up in colourLegend.
 */
#include "support/screentext.h"

namespace fileopen::test {

namespace {

std::string withoutTrailingBlanks(std::string text) {
    // For a text of blanks only the search gives npos, and npos + 1 wraps to 0, so everything is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

char markOf(const Cell& cell) {
    for (const ColourMark& entry : colourLegend) {
        if (cell.text == entry.text && cell.background == entry.background) {
            return entry.mark;
        }
    }
    return '?';
}

}  // namespace

const std::vector<ColourMark> colourLegend = {
    {0, 3, 'T'}, {0, 7, '.'}, {15, 7, 'H'}, {7, 7, '#'}, {7, 0, '-'},
};

std::string utf8Text(const std::string& cp437) {
    std::string out;
    // Unsigned, because a plain char may be signed, and 0xDA would then be negative and match no
    // case.
    for (unsigned char c : cp437) {
        switch (c) {
            case 0xDA:
                out += "┌";
                break;
            case 0xBF:
                out += "┐";
                break;
            case 0xC0:
                out += "└";
                break;
            case 0xD9:
                out += "┘";
                break;
            case 0xB3:
                out += "│";
                break;
            case 0xC4:
                out += "─";
                break;
            case 0xC3:
                out += "├";
                break;
            case 0xB4:
                out += "┤";
                break;
            case 0x94:
                out += "ö";
                break;
            default:
                out += c < 0x80 && c >= 0x20 ? static_cast<char>(c) : '?';
        }
    }
    return out;
}

std::string screenText(const TextScreen& screen, const Region& region) {
    const auto from = static_cast<std::size_t>(region.left - 1);
    // Columns 3 to 5 give from 2 and width 3.
    const auto width = static_cast<std::size_t>(region.right) - from;
    std::string block = "\n";
    for (int row = region.top; row <= region.bottom; ++row) {
        // Cut before converting: a box character takes three bytes in UTF-8, so byte offsets would
        // no longer be columns.
        block += withoutTrailingBlanks(utf8Text(screen.rowText(row).substr(from, width))) + "\n";
    }
    return block;
}

std::string colourMap(const TextScreen& screen, const Region& region) {
    std::string block = "\n";
    for (int row = region.top; row <= region.bottom; ++row) {
        for (int column = region.left; column <= region.right; ++column) {
            block += markOf(screen.cell(row, column));
        }
        block += "\n";
    }
    return block;
}

}  // namespace fileopen::test
