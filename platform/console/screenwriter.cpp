#include "platform/console/screenwriter.h"

#include <algorithm>

#include "platform/console/lookalikes.h"

namespace fileopen {

namespace {

// Unchanged cells between two changed runs that are cheaper to send again than to
// move over.
constexpr int shortGap = 3;
constexpr int mostBackspaces = 4;

std::string csi(const std::string& parameters, char final) {
    return "\x1b[" + parameters + final;
}

// A count as a parameter: none for 1, as the sequences default to it.
std::string countParameter(int count) {
    return count == 1 ? std::string() : std::to_string(count);
}

std::string absoluteMove(int row, int column) {
    if (column == 1) {
        return csi(row == 1 ? std::string() : std::to_string(row), 'H');
    }
    return csi(std::to_string(row) + ";" + std::to_string(column), 'H');
}

std::string horizontalMove(int fromColumn, int toColumn) {
    if (fromColumn == toColumn) {
        return {};
    }
    std::string fromStart = "\r";
    if (toColumn > 1) {
        fromStart += csi(countParameter(toColumn - 1), 'C');
    }
    if (fromColumn == 0) {
        return fromStart;
    }
    std::string relative;
    if (toColumn > fromColumn) {
        relative = csi(countParameter(toColumn - fromColumn), 'C');
    } else if (fromColumn - toColumn <= mostBackspaces) {
        relative = std::string(static_cast<std::size_t>(fromColumn - toColumn), '\b');
    } else {
        relative = csi(countParameter(fromColumn - toColumn), 'D');
    }
    return relative.size() <= fromStart.size() ? relative : fromStart;
}

std::string verticalMove(int fromRow, int toRow) {
    if (fromRow == toRow) {
        return {};
    }
    return toRow > fromRow ? csi(countParameter(toRow - fromRow), 'B')
                           : csi(countParameter(fromRow - toRow), 'A');
}

// The style parameters that differ, for a change that keeps what stays.
std::string changedParameters(const TerminalStyle& current, const TerminalStyle& wanted) {
    std::string parameters;
    const auto add = [&parameters](const std::string& parameter) {
        parameters += (parameters.empty() ? "" : ";") + parameter;
    };
    if (wanted.bold != current.bold) {
        add(wanted.bold ? "1" : "22");
    }
    if (wanted.reverse != current.reverse) {
        add(wanted.reverse ? "7" : "27");
    }
    if (wanted.foreground != current.foreground) {
        add(foregroundParameter(wanted.foreground));
    }
    if (wanted.background != current.background) {
        add(backgroundParameter(wanted.background));
    }
    return parameters;
}

// What one cell sends, with the line-drawing set switched as it needs.
std::string glyphOf(const Cell& cell, const GlyphSet& glyphs, bool& lineDrawing) {
    const std::uint8_t character = shownCharacter(cell);
    if (glyphs.utf8) {
        return glyphText(character, true);
    }
    const std::optional<char> line =
        glyphs.enterLineDrawing.empty() ? std::nullopt : lineDrawingCharacter(character);
    std::string sent;
    if (line.has_value() != lineDrawing) {
        sent = line ? glyphs.enterLineDrawing : glyphs.leaveLineDrawing;
        lineDrawing = line.has_value();
    }
    sent += line ? *line : asciiLookAlike(character);
    return sent;
}

class RowWriter {
  public:
    RowWriter(const TextScreen& screen, TerminalPicture& picture, const GlyphSet& glyphs)
        : screen_(screen), picture_(picture), glyphs_(glyphs) {}

    // Sends the cells [first, last] of a row.
    void write(int row, int first, int last, std::string& out) {
        out += cursorMove(picture_.row, picture_.column, row, first);
        for (int column = first; column <= last; ++column) {
            const Cell& cell = screen_.cell(row, column);
            const TerminalStyle style = terminalStyle(cell.text, cell.background, glyphs_.colours);
            out += styleChange(picture_.style, style);
            picture_.style = style;
            out += glyphOf(cell, glyphs_, picture_.lineDrawing);
            picture_.cells[row - 1][column - 1] = cell;
        }
        picture_.row = row;
        // After the last column the terminal waits to wrap: the next move is absolute.
        picture_.column = last == screenColumns ? 0 : last + 1;
    }

  private:
    const TextScreen& screen_;
    TerminalPicture& picture_;
    const GlyphSet& glyphs_;
};

bool changed(const TextScreen& screen, const TerminalPicture& picture, int row, int column) {
    return !picture.valid || screen.cell(row, column) != picture.cells[row - 1][column - 1];
}

}  // namespace

std::string cursorMove(int fromRow, int fromColumn, int toRow, int toColumn) {
    if (fromRow == toRow && fromColumn == toColumn) {
        return {};
    }
    std::string best = absoluteMove(toRow, toColumn);
    if (fromRow != 0) {
        const std::string relative =
            verticalMove(fromRow, toRow) + horizontalMove(fromColumn, toColumn);
        if (relative.size() < best.size()) {
            best = relative;
        }
    }
    return best;
}

std::string styleChange(const std::optional<TerminalStyle>& current, const TerminalStyle& wanted) {
    if (current && *current == wanted) {
        return {};
    }
    std::string fromScratch = selectGraphicRendition(wanted);
    if (!current) {
        return fromScratch;
    }
    const std::string changes = csi(changedParameters(*current, wanted), 'm');
    return changes.size() < fromScratch.size() ? changes : fromScratch;
}

std::string screenUpdate(const TextScreen& screen, TerminalPicture& picture, const GlyphSet& glyphs,
                         int rows, int columns) {
    rows = std::min(rows, screenRows);
    columns = std::min(columns, screenColumns);
    std::string out;
    if (!picture.valid) {
        const TerminalStyle plain;
        out += styleChange(std::nullopt, plain) + "\x1b[H\x1b[2J";
        picture.style = plain;
        picture.row = 1;
        picture.column = 1;
        // The terminal may have left the line-drawing set meanwhile (a stop puts it
        // off): start from the usual set, so that the next box character enters it.
        if (picture.lineDrawing) {
            out += glyphs.leaveLineDrawing;
            picture.lineDrawing = false;
        }
    }
    RowWriter writer(screen, picture, glyphs);
    for (int row = 1; row <= rows; ++row) {
        int column = 1;
        while (column <= columns) {
            if (!changed(screen, picture, row, column)) {
                ++column;
                continue;
            }
            int last = column;
            for (int next = column + 1; next <= columns && next - last <= shortGap + 1; ++next) {
                if (changed(screen, picture, row, next)) {
                    last = next;
                }
            }
            writer.write(row, column, last, out);
            column = last + 1;
        }
    }
    picture.valid = true;
    return out;
}

}  // namespace fileopen
