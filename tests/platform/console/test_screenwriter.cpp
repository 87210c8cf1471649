// What the terminal is sent for a change of the screen: the changed cells only,
// the shortest cursor moves, only the colour changes needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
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

TerminalStyle tableStyle(int foreground, int background) {
    return {TerminalColour::table(foreground), TerminalColour::table(background), false, false};
}

TEST(ScreenWriter, ColourChangesSendOnlyWhatDiffers) {
    const TerminalStyle frame = tableStyle(0, 7);       // black on grey
    const TerminalStyle highlight = tableStyle(15, 7);  // bright white on grey
    const TerminalStyle title = tableStyle(0, 6);       // black on cyan
    const TerminalStyle bold{{}, {}, true, false};
    const TerminalStyle plain;
    EXPECT_EQ(styleChange(std::nullopt, frame), "\x1b[0;30;47m");
    EXPECT_EQ(styleChange(frame, frame), "");
    EXPECT_EQ(styleChange(frame, highlight), "\x1b[97m");
    EXPECT_EQ(styleChange(frame, title), "\x1b[46m");
    EXPECT_EQ(styleChange(plain, bold), "\x1b[1m");
    EXPECT_EQ(styleChange(bold, plain), "\x1b[0m");
    EXPECT_EQ(styleChange(tableStyle(16, 248), tableStyle(231, 248)), "\x1b[38;5;231m");
}

// The dialog's frame, a list entry and its highlight, as each colour mode sends
// them: frame 0 on 7, highlight 15 on 7, title 0 on 3.
TEST(ScreenWriter, EachColourModeSendsThePaletteItsWay) {
    struct Case {
        ColourMode mode;
        std::string frame;
        std::string highlight;
        std::string title;
    };
    const std::vector<Case> cases = {
        {ColourMode::Nearest256, "\x1b[38;5;16;48;5;248m", "\x1b[38;5;231m",
         "\x1b[38;5;16;48;5;37m"},
        {ColourMode::Exact, "\x1b[38;2;0;0;0;48;2;170;170;170m", "\x1b[38;2;255;255;255m",
         "\x1b[38;2;0;0;0;48;2;0;170;170m"},
        {ColourMode::Sixteen, "\x1b[30;47m", "\x1b[97m", "\x1b[30;46m"},
        {ColourMode::Eight, "\x1b[30;47m", "\x1b[1;37m", "\x1b[0;30;46m"},
        // Without colours the dialog is reversed and its highlight is not.
        {ColourMode::None, "\x1b[7m", "\x1b[0;1m", "\x1b[0;7m"},
    };
    for (const Case& c : cases) {
        TextScreen screen;
        screen.setColour(0, 7);
        screen.printText("a");
        screen.setColour(15, 7);
        screen.printText("b");
        screen.setColour(0, 3);
        screen.printText("c");
        TerminalPicture picture;
        const GlyphSet glyphs{true, "", "", {}, c.mode};
        const std::string sent = screenUpdate(screen, picture, glyphs, placementOn(25, 80));
        const std::string start = "\x1b[0m\x1b[H\x1b[2J";
        ASSERT_TRUE(sent.starts_with(start)) << static_cast<int>(c.mode);
        EXPECT_EQ(sent.substr(start.size(), sent.find('c') + 1 - start.size()),
                  c.frame + "a" + c.highlight + "b" + c.title + "c")
            << static_cast<int>(c.mode);
    }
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
    const GlyphSet glyphs{true, "", "", {}, ColourMode::Sixteen};
    const std::string first = screenUpdate(screen, picture, glyphs, placementOn(25, 80));
    EXPECT_EQ(first.substr(0, 7), "\x1b[0m\x1b[H") << "a first drawing clears the terminal";
    EXPECT_TRUE(picture.valid);
    EXPECT_EQ(screenUpdate(screen, picture, glyphs, placementOn(25, 80)), "") << "nothing changed";

    screen.setColour(15, 7);
    screen.locate(11, 24);
    screen.printText("REPORT  .DOC");
    screen.setColour(0, 7);
    screen.locate(10, 26);
    screen.printText("XY");
    // The first drawing ended on the bottom right cell, grey on black.
    EXPECT_EQ(screenUpdate(screen, picture, glyphs, placementOn(25, 80)),
              "\x1b[10;26H\x1b[30;47mXY\x1b[B\b\b\b\b\x1b[97mREPORT  .DOC")
        << "the glyphs that changed, the colour that changed";
}

// A blank terminal showing what the screen showed before its first row changed.
TerminalPicture blankPicture(const TextScreen& screen, const TerminalStyle& style) {
    TerminalPicture picture;
    picture.valid = true;
    picture.row = 1;
    picture.column = 1;
    picture.style = style;
    for (int column = 1; column <= screenColumns; ++column) {
        picture.cells[0][column - 1] = screen.cell(1, 80);
    }
    return picture;
}

// xterm's line-drawing set holds the box characters but neither the shade (h) nor
// the full block (0); tmux's holds them all.
constexpr std::string_view xtermAcsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
constexpr std::string_view tmuxAcsc =
    "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

TEST(ScreenWriter, EachBoxCharacterGoesThroughTheLineDrawingSetThatHoldsIt) {
    struct Case {
        std::string name;
        std::string acsc;
        std::string sent;
    };
    // The dialog's frame: corners, lines and tees; then a shade and the full block.
    const std::string frame = "\xDA\xC4\xBF\xB3\xC3\xB4\xC0\xD9 x\xB0\xDB";
    const std::vector<Case> cases = {
        {"xterm", std::string(xtermAcsc), "\x1b(0lqkxtumj\x1b(B x:#"},
        {"tmux", std::string(tmuxAcsc), "\x1b(0lqkxtumj\x1b(B x\x1b(0h0"},
        {"a set that maps q elsewhere", "llkkmmjjxxttuuqR", "\x1b(0lRkxtumj\x1b(B x:#"},
        {"no set", "", "+-+|++++ x:#"},
    };
    for (const Case& c : cases) {
        TextScreen screen;
        screen.setColour(0, 7);
        screen.locate(1, 1);
        screen.printText(frame);
        TerminalPicture picture = blankPicture(screen, tableStyle(0, 7));
        const GlyphSet glyphs = glyphSetOf(false, ColourMode::Eight, c.acsc, "\x1b(0", "\x1b(B");
        EXPECT_EQ(screenUpdate(screen, picture, glyphs, placementOn(25, 80)), c.sent) << c.name;
    }
}

TEST(ScreenWriter, WithoutASwitchForTheSetTheLookAlikesAreSent) {
    TextScreen screen;
    screen.setColour(0, 7);
    screen.printText("\xDA\xC4\xBF");
    TerminalPicture picture = blankPicture(screen, tableStyle(0, 7));
    const GlyphSet glyphs = glyphSetOf(false, ColourMode::Eight, std::string(tmuxAcsc), "", "");
    EXPECT_EQ(screenUpdate(screen, picture, glyphs, placementOn(25, 80)), "+-+");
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
    const GlyphSet lineDrawing =
        glyphSetOf(false, ColourMode::Eight, std::string(tmuxAcsc), "\x1b(0", "\x1b(B");
    ASSERT_TRUE(
        screenUpdate(screen, picture, lineDrawing, placementOn(25, 80)).ends_with("\x1b(0j"));
    picture.valid = false;  // as after a stop and a resume
    const std::string sent = screenUpdate(screen, picture, lineDrawing, placementOn(25, 80));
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

    int row() const { return row_; }
    int column() const { return column_; }
    bool cursorVisible() const { return cursorVisible_; }

  private:
    void control(const std::string& parameters, char final) {
        if (parameters == "?25") {
            cursorVisible_ = final == 'h';
            return;
        }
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
    bool cursorVisible_ = false;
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
        const GlyphSet glyphs{true, "", "", {}, ColourMode::Eight};
        terminal.take(screenUpdate(screen, picture, glyphs, placementOn(25, 80)));
        screen.locate(10, 80);
        screen.printText("A");
        screen.locate(11, nextColumn);
        screen.printText("B");
        terminal.take(screenUpdate(screen, picture, glyphs, placementOn(25, 80)));
        EXPECT_EQ(terminal.at(10, 80), 'A');
        EXPECT_EQ(terminal.at(11, nextColumn), 'B');
        for (int column = 1; column <= screenColumns; ++column) {
            EXPECT_EQ(terminal.at(11, column), column == nextColumn ? 'B' : ' ') << column;
        }
    }
}

// On a terminal of 100x30 the screen starts at row 3, column 11; the rows and
// columns around it are blanked in the palette's black once, on a whole drawing.
TEST(ScreenWriter, ALargerTerminalShowsTheScreenInTheMiddleOnBlack) {
    TextScreen screen;
    screen.setColour(0, 7);
    screen.printText("ab");
    screen.locate(25, 80);
    screen.printText("z");
    TerminalPicture picture;
    const GlyphSet glyphs{true, "", "", {}, ColourMode::Nearest256};
    const std::string sent = screenUpdate(screen, picture, glyphs, placementOn(30, 100));
    const std::string black = "\x1b[38;5;248;48;5;16m";
    const std::string fullRow(100, ' ');
    const std::string margin(10, ' ');
    EXPECT_TRUE(sent.starts_with("\x1b[0m\x1b[H\x1b[2J" + black + fullRow + "\x1b[2H" + fullRow +
                                 "\x1b[3H" + margin + "\x1b[80C" + margin + "\x1b[4H" + margin))
        << sent.substr(0, 400);
    EXPECT_NE(sent.find("\x1b[3;11H\x1b[38;5;16;48;5;248mab"), std::string::npos);
    EXPECT_TRUE(sent.ends_with("\x1b[27;11H" + std::string(79, ' ') + "\x1b[38;5;16;48;5;248mz"))
        << testing::PrintToString(sent.substr(sent.size() - 200));
    EXPECT_EQ(std::count(sent.begin(), sent.end(), ' '), 100 * 30 - 2 - 1)
        << "each cell once: the margins, and the screen's blanks";

    screen.locate(1, 2);
    screen.printText("c");
    EXPECT_EQ(screenUpdate(screen, picture, glyphs, placementOn(30, 100)), "\x1b[3;12Hc")
        << "a change sends the changed cell only";
}

TEST(ScreenWriter, WithoutColoursTheClearedTerminalIsTheBlackAround) {
    TextScreen screen;
    TerminalPicture picture;
    const std::string sent = screenUpdate(screen, picture, GlyphSet{}, placementOn(30, 100));
    EXPECT_EQ(std::count(sent.begin(), sent.end(), ' '), 80 * 25) << "the screen's blanks only";
}

TEST(ScreenWriter, OnlyTheVisiblePartIsSent) {
    TextScreen screen;
    screen.locate(20, 70);
    screen.printText("x");
    TerminalPicture picture;
    const std::string sent = screenUpdate(screen, picture, GlyphSet{}, placementOn(12, 40));
    EXPECT_EQ(sent.find("\x1b[20;"), std::string::npos);
    EXPECT_EQ(sent.find('x'), std::string::npos);
}

// The placed cursor follows each update: moved to its cell (the screen's place
// on a larger terminal), made visible once, hidden once none is placed; cells
// changed after it still land where they belong.
TEST(ScreenWriter, ThePlacedCursorIsMovedToItsCellAndShownAfterEachUpdate) {
    const CursorSwitch switches{"\x1b[?25h", "\x1b[?25l"};
    const GlyphSet glyphs{true, "", "", {}, ColourMode::Eight};
    struct Case {
        std::string name;
        ScreenPlacement placement;
        int top;
        int left;
    };
    for (const Case& c : std::vector<Case>{{"80x25", placementOn(25, 80), 0, 0},
                                           {"100x30, centred", placementOn(30, 100), 2, 10}}) {
        SCOPED_TRACE(c.name);
        TextScreen screen;
        TerminalPicture picture;
        AutowrapTerminal terminal;
        terminal.take(screenUpdate(screen, picture, glyphs, c.placement));
        EXPECT_EQ(cursorUpdate(screen, picture, switches, c.placement), "\x1b[?25l")
            << "none placed: hidden, said once after a whole drawing";
        EXPECT_EQ(cursorUpdate(screen, picture, switches, c.placement), "");

        screen.placeCursor(10, 24);
        std::string sent = cursorUpdate(screen, picture, switches, c.placement);
        terminal.take(sent);
        EXPECT_TRUE(terminal.cursorVisible());
        EXPECT_EQ(terminal.row(), c.top + 10);
        EXPECT_EQ(terminal.column(), c.left + 24);
        EXPECT_EQ(cursorUpdate(screen, picture, switches, c.placement), "") << "nothing moved";

        screen.locate(11, 24);
        screen.printText("B");
        screen.placeCursor(11, 24);
        sent = screenUpdate(screen, picture, glyphs, c.placement);
        sent += cursorUpdate(screen, picture, switches, c.placement);
        terminal.take(sent);
        EXPECT_EQ(terminal.at(c.top + 11, c.left + 24), 'B');
        EXPECT_EQ(terminal.row(), c.top + 11);
        EXPECT_EQ(terminal.column(), c.left + 24);
        EXPECT_EQ(sent.find("\x1b[?25h"), std::string::npos) << "already shown";

        screen.hideCursor();
        terminal.take(cursorUpdate(screen, picture, switches, c.placement));
        EXPECT_FALSE(terminal.cursorVisible());

        // After a whole redraw (a resize, a stop) the terminal's cursor may show or
        // not: it is said again.
        screen.placeCursor(22, 44);
        picture.valid = false;
        sent = screenUpdate(screen, picture, glyphs, c.placement);
        sent += cursorUpdate(screen, picture, switches, c.placement);
        AutowrapTerminal redrawn;
        redrawn.take(sent);
        EXPECT_TRUE(redrawn.cursorVisible());
        EXPECT_EQ(redrawn.row(), c.top + 22);
        EXPECT_EQ(redrawn.column(), c.left + 44);
        picture.valid = false;
        screen.hideCursor();
        sent = screenUpdate(screen, picture, glyphs, c.placement);
        EXPECT_TRUE(cursorUpdate(screen, picture, switches, c.placement).ends_with("\x1b[?25l"));
    }
}

}  // namespace
}  // namespace fileopen::test
