/*
 * Keeps a character screen in memory as a grid of cells, each with a byte, a text colour and a
 * background. Text enters by two paths: printed text takes the current colours and stores every
 * byte as a character, while command output obeys control codes and keeps the colours already in
 * the cells. Both go through put, which moves the cursor and, by way of newLine, lineDown and
 * scrollUp, wraps and scrolls. Rows and columns count from 1 for callers, and the cells are stored
 * from 0.
 */
#include "fileopen/textscreen.h"

#include "fileopen/errors.h"
#include "platform/doserrors.h"

namespace fileopen {

namespace {

constexpr int lastTextColour = 15;
constexpr int lastBackgroundColour = 7;
constexpr int tabWidth = 8;

constexpr std::uint8_t carriageReturn = '\r';
constexpr std::uint8_t lineFeed = '\n';
constexpr std::uint8_t backspaceCode = '\b';
constexpr std::uint8_t tabCode = '\t';
constexpr std::uint8_t bellCode = '\a';

}  // namespace

TextScreen::TextScreen() {
    clearScreen();
}

void TextScreen::setColour(int text, int background) {
    // Both values are checked before either is stored, so a failed call leaves the colours as they
    // were. Text may be bright (8-15), a background may not.
    if (text < 0 || text > lastTextColour || background < 0 || background > lastBackgroundColour) {
        throw FatalError(dosError::illegalFunctionCall);
    }
    text_ = text;
    background_ = background;
}

void TextScreen::locate(int row, int column) {
    if (row < 1 || row > screenRows || column < 1 || column > screenColumns) {
        throw FatalError(dosError::illegalFunctionCall);
    }
    cursorRow_ = row;
    cursorColumn_ = column;
    // A wrap left over from a full row would otherwise send the next character to the following
    // row instead of the place just set.
    wrapPending_ = false;
}

void TextScreen::placeCursor(int row, int column) {
    if (row < 1 || row > screenRows || column < 1 || column > screenColumns) {
        throw FatalError(dosError::illegalFunctionCall);
    }
    // Kept apart from the position where text goes: printing carries on from cursorRow_ and
    // cursorColumn_.
    placedCursor_ = CursorPlace{row, column};
}

void TextScreen::printText(std::string_view text) {
    for (const char character : text) {
        // Control codes get no special treatment on this path: a line feed byte is stored in a
        // cell like a letter.
        put(static_cast<std::uint8_t>(character), false);
    }
}

void TextScreen::printLine(std::string_view text) {
    printText(text);
    newLine();
}

void TextScreen::clearScreen() {
    const Cell blank{' ', static_cast<std::uint8_t>(text_), static_cast<std::uint8_t>(background_)};
    for (auto& row : cells_) {
        row.fill(blank);
    }
    cursorRow_ = 1;
    cursorColumn_ = 1;
    wrapPending_ = false;
}

void TextScreen::writeCommandOutput(std::string_view text) {
    for (const char character : text) {
        const auto byte = static_cast<std::uint8_t>(character);
        switch (byte) {
            case carriageReturn:
                cursorColumn_ = 1;
                wrapPending_ = false;
                break;
            case lineFeed:
                // The column stays as it is; only a carriage return goes back to column 1.
                lineDown();
                break;
            case backspaceCode:
                // With a wrap pending the cursor is logically past column 80, so a backspace only
                // cancels the wrap and stays in that column. Nothing is erased in either case.
                if (wrapPending_) {
                    wrapPending_ = false;
                } else if (cursorColumn_ > 1) {
                    --cursorColumn_;
                }
                break;
            case tabCode:
                // At least one space is written, so a tab at column 9 goes on to 17, and one at
                // column 3 fills 3 to 8 and stops at 9. In the last column the cursor no longer
                // moves, so the pending wrap must end the loop or it would run on into the next
                // row.
                do {
                    put(' ', true);
                } while (!wrapPending_ && (cursorColumn_ - 1) % tabWidth != 0);
                break;
            case bellCode:
                break;
            default:
                put(byte, true);
                break;
        }
    }
}

const Cell& TextScreen::cell(int row, int column) const {
    // Row or column 0 turns into a huge index after the cast, so at() throws for it as for one
    // past the end.
    return cells_.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(column - 1));
}

std::string TextScreen::rowText(int row) const {
    std::string text;
    text.reserve(screenColumns);
    for (const Cell& cell : cells_.at(static_cast<std::size_t>(row - 1))) {
        text.push_back(static_cast<char>(cell.character));
    }
    return text;
}

// A character written into column 80 leaves the cursor there with a wrap pending;
// the next character goes to column 1 of the next row. So the last cell of the
// screen can be written without scrolling, and a full row followed by a line end
// advances one row only.
void TextScreen::put(std::uint8_t character, bool keepColours) {
    if (wrapPending_) {
        newLine();
    }
    Cell& target = cells_[cursorRow_ - 1][cursorColumn_ - 1];
    target.character = character;
    if (!keepColours) {
        target.text = static_cast<std::uint8_t>(text_);
        target.background = static_cast<std::uint8_t>(background_);
    }
    if (cursorColumn_ < screenColumns) {
        ++cursorColumn_;
    } else {
        wrapPending_ = true;
    }
}

void TextScreen::newLine() {
    cursorColumn_ = 1;
    lineDown();
}

void TextScreen::lineDown() {
    wrapPending_ = false;
    if (cursorRow_ < screenRows) {
        ++cursorRow_;
    } else {
        scrollUp();
    }
}

void TextScreen::scrollUp() {
    // Working from the top down, each row is copied before it is overwritten.
    for (int row = 1; row < screenRows; ++row) {
        cells_[row - 1] = cells_[row];
    }
    // The new bottom row takes the current colours, even when command output caused the scroll.
    const Cell blank{' ', static_cast<std::uint8_t>(text_), static_cast<std::uint8_t>(background_)};
    cells_[screenRows - 1].fill(blank);
}

}  // namespace fileopen
