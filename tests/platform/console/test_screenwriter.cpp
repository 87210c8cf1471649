// What the terminal is sent for a change of the screen: the changed cells only,
// the shortest cursor moves, only the colour changes needed.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/console/screenwriter.h"

namespace fileopen::test {
namespace {

TEST(ScreenWriter, CursorMovesAreTheShortestThatReachTheCell) {
    struct Case {
        int fromRow, fromColumn, toRow, toColumn;
        std::string sent;
    };
    const std::vector<Case> cases = {
        {0, 0, 1, 1, "\x1b[H"},          {0, 0, 10, 24, "\x1b[10;24H"},
        {0, 0, 10, 1, "\x1b[10H"},       {10, 24, 10, 24, ""},
        {10, 24, 10, 25, "\x1b[C"},      {10, 24, 10, 30, "\x1b[6C"},
        {10, 24, 10, 22, "\b\b"},        {10, 30, 10, 20, "\x1b[10D"},
        {10, 36, 10, 1, "\r"},           {10, 36, 11, 28, "\x1b[B\x1b[8D"},
        {10, 36, 11, 24, "\x1b[11;24H"}, {10, 24, 11, 24, "\x1b[B"},
        {10, 24, 2, 24, "\x1b[8A"},      {10, 0, 11, 24, "\x1b[11;24H"},
        {3, 5, 20, 70, "\x1b[20;70H"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cursorMove(c.fromRow, c.fromColumn, c.toRow, c.toColumn), c.sent)
            << c.fromRow << "," << c.fromColumn << " -> " << c.toRow << "," << c.toColumn;
    }
}

TEST(ScreenWriter, ColourChangesSendOnlyWhatDiffers) {
    const TerminalStyle frame{0, 7, false, false};       // black on grey
    const TerminalStyle highlight{15, 7, false, false};  // bright white on grey
    const TerminalStyle title{0, 6, false, false};       // black on cyan
    const TerminalStyle bold{-1, -1, true, false};
    const TerminalStyle plain{-1, -1, false, false};
    EXPECT_EQ(styleChange(std::nullopt, frame), "\x1b[0;30;47m");
    EXPECT_EQ(styleChange(frame, frame), "");
    EXPECT_EQ(styleChange(frame, highlight), "\x1b[97m");
    EXPECT_EQ(styleChange(frame, title), "\x1b[46m");
    EXPECT_EQ(styleChange(plain, bold), "\x1b[1m");
    EXPECT_EQ(styleChange(bold, plain), "\x1b[0m");
}

// The dialog's file list, one Down: the highlight moves from one row to the next.
TEST(ScreenWriter, AChangeSendsTheChangedCellsOnly) {
    TextScreen screen;
    screen.setColour(0, 7);
    screen.locate(10, 24);
    screen.printText("README  .TXT");
    screen.locate(11, 24);
    screen.printText("REPORT  .DOC");
    TerminalPicture picture;
    const GlyphSet glyphs{true, "", "", 256};
    const std::string first = screenUpdate(screen, picture, glyphs, 25, 80);
    EXPECT_EQ(first.substr(0, 7), "\x1b[0m\x1b[H") << "a first drawing clears the terminal";
    EXPECT_TRUE(picture.valid);
    EXPECT_EQ(screenUpdate(screen, picture, glyphs, 25, 80), "") << "nothing changed";

    screen.setColour(15, 7);
    screen.locate(11, 24);
    screen.printText("REPORT  .DOC");
    screen.setColour(0, 7);
    screen.locate(10, 26);
    screen.printText("XY");
    // The first drawing ended on the bottom right cell, grey on black.
    EXPECT_EQ(screenUpdate(screen, picture, glyphs, 25, 80),
              "\x1b[10;26H\x1b[30;47mXY\x1b[B\b\b\b\b\x1b[97mREPORT  .DOC")
        << "the glyphs that changed, the colour that changed";
}

TEST(ScreenWriter, BoxCharactersGoThroughTheLineDrawingSet) {
    TextScreen screen;
    screen.setColour(0, 7);
    screen.locate(1, 1);
    screen.printText("\xDA\xC4\xBF x");  // top-left corner, a line, top-right corner
    TerminalPicture picture;
    picture.valid = true;  // a blank terminal, as the screen was
    picture.row = 1;
    picture.column = 1;
    picture.style = TerminalStyle{0, 7, false, false};
    for (int column = 1; column <= screenColumns; ++column) {
        picture.cells[0][column - 1] = screen.cell(1, 80);
    }
    const GlyphSet lineDrawing{false, "\x1b(0", "\x1b(B", 8};
    EXPECT_EQ(screenUpdate(screen, picture, lineDrawing, 25, 80), "\x1b(0lqk\x1b(B x");
}

// After a stop the terminal is out of the line-drawing set whatever the writer last
// sent: a whole redraw enters it again for the first box character.
TEST(ScreenWriter, AWholeRedrawEntersTheLineDrawingSetAgain) {
    TextScreen screen;
    screen.setColour(0, 7);
    screen.locate(1, 1);
    screen.printText("\xC4\xC4");  // lines in the first cells
    screen.locate(25, 80);
    screen.printText("\xD9");  // and a corner in the last: the set is still on after it
    TerminalPicture picture;
    const GlyphSet lineDrawing{false, "\x1b(0", "\x1b(B", 8};
    ASSERT_TRUE(screenUpdate(screen, picture, lineDrawing, 25, 80).ends_with("\x1b(0j"));
    picture.valid = false;  // as after a stop and a resume
    const std::string sent = screenUpdate(screen, picture, lineDrawing, 25, 80);
    EXPECT_NE(sent.find("\x1b(0qq"), std::string::npos) << sent;
}

// The characters of a terminal that takes the bytes the writer sends (printable
// ASCII, CR, BS, cursor moves and positions; colours are left aside), with its
// autowrap: after the last column the cursor stays there, and only the next
// character goes on to the next row. A cursor move ends that wait.
class AutowrapTerminal {
  public:
    void take(const std::string& bytes) {
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            const char byte = bytes[at];
            if (byte == '\x1b' && at + 1 < bytes.size() && bytes[at + 1] == '[') {
                std::size_t end = at + 2;
                while (end < bytes.size() &&
                       std::isalpha(static_cast<unsigned char>(bytes[end])) == 0) {
                    ++end;
                }
                control(bytes.substr(at + 2, end - at - 2), bytes[end]);
                at = end;
            } else if (byte == '\r') {
                moveTo(row_, 1);
            } else if (byte == '\b') {
                moveTo(row_, column_ - 1);
            } else {
                print(byte);
            }
        }
    }
    char at(int row, int column) const { return cells_[row - 1][column - 1]; }

  private:
    void control(const std::string& parameters, char final) {
        const int first = parameters.empty() ? 1 : std::stoi(parameters);
        switch (final) {
            case 'H': {
                const std::size_t semicolon = parameters.find(';');
                const int column = semicolon == std::string::npos
                                       ? 1
                                       : std::stoi(parameters.substr(semicolon + 1));
                moveTo(first, column);
                break;
            }
            case 'A':
                moveTo(row_ - first, column_);
                break;
            case 'B':
                moveTo(row_ + first, column_);
                break;
            case 'C':
                moveTo(row_, column_ + first);
                break;
            case 'D':
                moveTo(row_, column_ - first);
                break;
            case 'J':
                for (auto& row : cells_) {
                    row.fill(' ');
                }
                break;
            default:
                break;  // colours
        }
    }
    void moveTo(int row, int column) {
        row_ = std::clamp(row, 1, screenRows);
        column_ = std::clamp(column, 1, screenColumns);
        wrapPending_ = false;
    }
    void print(char character) {
        if (wrapPending_) {
            moveTo(row_ + 1, 1);
        }
        cells_[row_ - 1][column_ - 1] = character;
        if (column_ == screenColumns) {
            wrapPending_ = true;
        } else {
            ++column_;
        }
    }

    std::array<std::array<char, screenColumns>, screenRows> cells_{};
    int row_ = 1;
    int column_ = 1;
    bool wrapPending_ = false;
};

// A change in the last column, then one in the next row: after the last column
// the terminal waits to wrap, so a move relative to the column after it would
// land one cell short.
TEST(ScreenWriter, AChangeInTheLastColumnAndOneInTheNextRowLandWhereTheyBelong) {
    for (const int nextColumn : {1, 5, 40, 76, 77, 78, 79, 80}) {
        SCOPED_TRACE("then column " + std::to_string(nextColumn));
        TextScreen screen;
        TerminalPicture picture;
        AutowrapTerminal terminal;
        const GlyphSet glyphs{true, "", "", 8};
        terminal.take(screenUpdate(screen, picture, glyphs, 25, 80));
        screen.locate(10, 80);
        screen.printText("A");
        screen.locate(11, nextColumn);
        screen.printText("B");
        terminal.take(screenUpdate(screen, picture, glyphs, 25, 80));
        EXPECT_EQ(terminal.at(10, 80), 'A');
        EXPECT_EQ(terminal.at(11, nextColumn), 'B');
        for (int column = 1; column <= screenColumns; ++column) {
            EXPECT_EQ(terminal.at(11, column), column == nextColumn ? 'B' : ' ') << column;
        }
    }
}

TEST(ScreenWriter, OnlyTheVisiblePartIsSent) {
    TextScreen screen;
    screen.locate(20, 70);
    screen.printText("x");
    TerminalPicture picture;
    const std::string sent = screenUpdate(screen, picture, GlyphSet{true, "", "", 8}, 12, 40);
    EXPECT_EQ(sent.find("\x1b[20;"), std::string::npos);
    EXPECT_EQ(sent.find('x'), std::string::npos);
}

}  // namespace
}  // namespace fileopen::test
