/*
 * Compares the screen model with a record of what the terminal shows and builds the bytes that
 * make up the difference. screenUpdate finds runs of changed cells in each row and RowWriter sends
 * them, choosing cursor moves, colour changes and glyphs by what the TerminalPicture says is in
 * force. Every step that adds bytes also notes their effect in the picture, so the returned
 * strings must reach the terminal complete and in order. cursorUpdate comes after screenUpdate, as
 * drawing moves the cursor.
 */
#include "platform/console/screenwriter.h"

namespace fileopen {

namespace {

// Unchanged cells between two changed runs that are cheaper to send again than to
// move over.
constexpr int shortGap = 3;
// Up to 4 backspaces are no longer than the sequence for the same move: 4 bytes against the 4 of
// ESC [ 4 D. From 5 columns on the sequence is shorter.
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

// Weighs a move from the current column against a carriage return followed by a move right. From
// column 70 to 2, ESC [ 68 D takes 5 bytes and the return with ESC [ C takes 4, so the return
// wins. From column 0, not known, only the return can work, as it does not depend on where the
// cursor is.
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
    // The styles must differ: an empty list would become ESC [ m, which resets all attributes.
    // styleChange returns early for equal styles.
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
    const std::optional<char> vt100 = lineDrawingCharacter(character);
    const std::optional<char> line =
        vt100 ? inLineDrawingSet(glyphs.lineDrawing, *vt100) : std::nullopt;
    std::string sent;
    // The switch is sent only where the need changes, so a run of box characters enters the set
    // once. An ASCII character must leave it first, or a letter such as 'q' would show as a line.
    // The state outlives the call, in the picture.
    if (line.has_value() != lineDrawing) {
        sent = line ? glyphs.enterLineDrawing : glyphs.leaveLineDrawing;
        lineDrawing = line.has_value();
    }
    sent += line ? *line : asciiLookAlike(character);
    return sent;
}

// Notes where the cursor is after text that ended in a terminal column: after the
// last column the terminal waits to wrap, so the next move is absolute.
void noteCursorAfter(TerminalPicture& picture, int row, int lastColumn, int terminalColumns) {
    picture.row = row;
    // Column 0 leaves the row known, so cursorMove may still go by way of a carriage return.
    picture.column = lastColumn >= terminalColumns ? 0 : lastColumn + 1;
}

// Sends runs of cells for one update. Rows and columns passed in are screen cells, as are the
// indexes into the picture's cells, while the picture's cursor is in terminal cells; write adds
// the placement's offsets between the two. It holds only references, so it must not outlive what
// it was built from.
class RowWriter {
  public:
    RowWriter(const ShownCells& cells, TerminalPicture& picture, const GlyphSet& glyphs,
              const ScreenPlacement& placement)
        : cells_(cells), picture_(picture), glyphs_(glyphs), placement_(placement) {}

    // Sends the cells [first, last] of a screen row.
    void write(int row, int first, int last, std::string& out) {
        const int terminalRow = placement_.top + row;
        out += cursorMove(picture_.row, picture_.column, terminalRow, placement_.left + first);
        for (int column = first; column <= last; ++column) {
            const Cell& cell = cells_[row - 1][column - 1];
            const TerminalStyle style = terminalStyle(cell.text, cell.background, glyphs_.colours);
            out += styleChange(picture_.style, style);
            picture_.style = style;
            out += glyphOf(cell, glyphs_, picture_.lineDrawing);
            // Recorded as sent, so that the next update finds this cell unchanged.
            picture_.cells[row - 1][column - 1] = cell;
        }
        noteCursorAfter(picture_, terminalRow, placement_.left + last, placement_.terminalColumns);
    }

  private:
    const ShownCells& cells_;
    TerminalPicture& picture_;
    const GlyphSet& glyphs_;
    const ScreenPlacement& placement_;
};

// Blanks terminal cells [first, last] of a row in the style.
void blankCells(int row, int first, int last, const TerminalStyle& style, TerminalPicture& picture,
                const ScreenPlacement& placement, std::string& out) {
    // An absent margin comes as an empty range: with placement.left = 0 the left one is 1 to 0.
    if (first > last) {
        return;
    }
    out += cursorMove(picture.row, picture.column, row, first);
    out += styleChange(picture.style, style);
    picture.style = style;
    out.append(static_cast<std::size_t>(last - first) + 1, ' ');
    noteCursorAfter(picture, row, last, placement.terminalColumns);
}

// The terminal's rows and columns around the screen in the palette's black, where
// that is not what a cleared terminal shows.
void blankAround(const ScreenPlacement& placement, const GlyphSet& glyphs, TerminalPicture& picture,
                 std::string& out) {
    const TerminalStyle black = terminalStyle(7, 0, glyphs.colours);
    if (black == TerminalStyle{}) {
        return;
    }
    const int firstScreenRow = placement.top + 1;
    const int lastScreenRow = placement.top + placement.shownRows();
    for (int row = 1; row <= placement.terminalRows; ++row) {
        if (row < firstScreenRow || row > lastScreenRow) {
            blankCells(row, 1, placement.terminalColumns, black, picture, placement, out);
            continue;
        }
        // On a terminal of 30 rows and 100 columns the screen takes rows 3 to 27 and columns 11 to
        // 90, so these calls blank columns 1 to 10 and 91 to 100.
        blankCells(row, 1, placement.left, black, picture, placement, out);
        blankCells(row, placement.left + placement.shownColumns() + 1, placement.terminalColumns,
                   black, picture, placement, out);
    }
}

bool changed(const ShownCells& cells, const TerminalPicture& picture, int row, int column) {
    return !picture.valid || cells[row - 1][column - 1] != picture.cells[row - 1][column - 1];
}

}  // namespace

// The absolute move is the fallback that needs no known position, and it wins ties. From row 10,
// column 5 to column 8 it takes 7 bytes, ESC [ 10;8 H, against 4 for ESC [ 3 C. A position of 0
// never equals a 1-based target, so an unknown one always sends a move.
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
    // The whole style serves when the colours in force are not known; otherwise it is sent unless
    // the changes alone are shorter.
    std::string fromScratch = selectGraphicRendition(wanted);
    if (!current) {
        return fromScratch;
    }
    const std::string changes = csi(changedParameters(*current, wanted), 'm');
    return changes.size() < fromScratch.size() ? changes : fromScratch;
}

GlyphSet glyphSetOf(bool utf8, ColourMode colours, const std::string& acsc,
                    const std::string& enterLineDrawing, const std::string& leaveLineDrawing) {
    GlyphSet glyphs;
    glyphs.utf8 = utf8;
    glyphs.colours = colours;
    // Without both switches the set stays empty, so inLineDrawingSet finds nothing and box
    // characters fall back to look-alikes.
    if (!enterLineDrawing.empty() && !leaveLineDrawing.empty()) {
        glyphs.enterLineDrawing = enterLineDrawing;
        glyphs.leaveLineDrawing = leaveLineDrawing;
        glyphs.lineDrawing = lineDrawingSetOf(acsc);
    }
    return glyphs;
}

std::string screenUpdate(const TextScreen& screen, TerminalPicture& picture, const GlyphSet& glyphs,
                         const ScreenPlacement& placement) {
    const int rows = placement.shownRows();
    const int columns = placement.shownColumns();
    std::string out;
    if (!picture.valid) {
        const TerminalStyle plain;
        // The plain style goes first because many terminals clear with the background colour in
        // force. The cursor ends at the top left, as noted below.
        out += styleChange(std::nullopt, plain) + "\x1b[H\x1b[2J";
        picture.style = plain;
        picture.cursorShown.reset();
        picture.row = 1;
        picture.column = 1;
        // The terminal may have left the line-drawing set meanwhile (a stop puts it
        // off): start from the usual set, so that the next box character enters it.
        if (picture.lineDrawing) {
            out += glyphs.leaveLineDrawing;
            picture.lineDrawing = false;
        }
        // The surroundings are drawn only here, and the picture does not record the placement, so
        // a changed placement needs a picture that is not valid.
        blankAround(placement, glyphs, picture, out);
    }
    const ShownCells cells = shownCells(screen, glyphs.colours);
    RowWriter writer(cells, picture, glyphs, placement);
    for (int row = 1; row <= rows; ++row) {
        int column = 1;
        while (column <= columns) {
            if (!changed(cells, picture, row, column)) {
                ++column;
                continue;
            }
            int last = column;
            // Extends the run over gaps of up to 3 unchanged cells: changes in columns 1 and 5 go
            // out as one run, changes in 1 and 6 as two.
            for (int next = column + 1; next <= columns && next - last <= shortGap + 1; ++next) {
                if (changed(cells, picture, row, next)) {
                    last = next;
                }
            }
            writer.write(row, column, last, out);
            column = last + 1;
        }
    }
    // Set only after the loop: until then changed() must report every cell of a picture that was
    // not valid.
    picture.valid = true;
    return out;
}

std::string cursorUpdate(const TextScreen& screen, TerminalPicture& picture,
                         const CursorSwitch& switches, const ScreenPlacement& placement) {
    const std::optional<CursorPlace>& placed = screen.placedCursor();
    const bool shown = placed && placed->row <= placement.shownRows() &&
                       placed->column <= placement.shownColumns();
    std::string out;
    if (!shown) {
        // An unknown state also differs from false, so the hide is sent then too; the test for
        // showing works the same way.
        if (picture.cursorShown != false) {
            out += switches.hide;
            picture.cursorShown = false;
        }
        return out;
    }
    const int row = placement.top + placed->row;
    const int column = placement.left + placed->column;
    out += cursorMove(picture.row, picture.column, row, column);
    picture.row = row;
    picture.column = column;
    if (picture.cursorShown != true) {
        out += switches.show;
        picture.cursorShown = true;
    }
    return out;
}

}  // namespace fileopen
