// The in-memory 80x25 colour text screen: code page 437 bytes with colour pairs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fileopen/api.h"

namespace fileopen {

constexpr int screenRows = 25;
constexpr int screenColumns = 80;

struct Cell {
    std::uint8_t character = ' ';  // code page 437
    std::uint8_t text = 7;         // text colour 0..15
    std::uint8_t background = 0;   // background colour 0..7
    bool operator==(const Cell& other) const {
        return character == other.character && text == other.text && background == other.background;
    }
    bool operator!=(const Cell& other) const { return !(*this == other); }
};

// A cell of the screen, 1-based.
struct CursorPlace {
    int row = 1;
    int column = 1;
    bool operator==(const CursorPlace& other) const {
        return row == other.row && column == other.column;
    }
    bool operator!=(const CursorPlace& other) const { return !(*this == other); }
};

// The screen model. Rows and columns are 1-based. Operations that get an argument
// outside its range change nothing and throw FatalError 5 ("Illegal function
// call"), which no error trap passes over.
class TextScreen {
  public:
    FILEOPEN_API TextScreen();

    FILEOPEN_API void setColour(int text, int background);
    FILEOPEN_API void locate(int row, int column);
    // Characters into consecutive cells in the current colours; past column 80 the
    // text goes on in the next row, past row 25 the screen scrolls up one row.
    FILEOPEN_API void printText(std::string_view text);
    // printText, then the cursor moves to column 1 of the next row (scrolling on row 25).
    FILEOPEN_API void printLine(std::string_view text);
    // Every cell blank in the current colours; cursor at row 1, column 1.
    FILEOPEN_API void clearScreen();
    // Output of a command the interpreter runs: from the cursor, replacing only the
    // characters of the cells it reaches, never their colours. CR, LF, BS, TAB, wrap
    // and scroll act as on a text screen; the cursor stays where the output ended.
    FILEOPEN_API void writeCommandOutput(std::string_view text);
    // The visible cursor, apart from where text goes: the cell of what has the
    // focus, for a screen reader or braille display that follows the cursor.
    // Nothing places it at first; hideCursor takes it away again. A console shows
    // it where it is asked to (TerminalOptions::showCursor).
    FILEOPEN_API void placeCursor(int row, int column);
    void hideCursor() { placedCursor_.reset(); }
    const std::optional<CursorPlace>& placedCursor() const { return placedCursor_; }

    FILEOPEN_API const Cell& cell(int row, int column) const;
    // The 80 characters of a row, as code page 437 bytes.
    FILEOPEN_API std::string rowText(int row) const;
    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }
    int textColour() const { return text_; }
    int backgroundColour() const { return background_; }

  private:
    void put(std::uint8_t character, bool keepColours);
    void newLine();
    void lineDown();
    void scrollUp();

    std::array<std::array<Cell, screenColumns>, screenRows> cells_{};
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    int text_ = 7;
    int background_ = 0;
    // The last character went into column 80; the next one starts a new row.
    bool wrapPending_ = false;
    std::optional<CursorPlace> placedCursor_;
};

}  // namespace fileopen
