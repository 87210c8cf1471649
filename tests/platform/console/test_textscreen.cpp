// The 80x25 screen model: wrap, scroll, colours, errors, command output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fileopen/errors.h"
#include "fileopen/textscreen.h"

namespace fileopen::test {
namespace {

// GoogleTest makes a new fixture for each test, so the screen starts blank in every one; tests
// that loop over cases must reset it themselves.
class TextScreenTest : public ::testing::Test {
  protected:
    TextScreen screen;

    // The characters of a row from a column on, as many as `length`.
    std::string textAt(int row, int column, std::size_t length) const {
        // Columns count from 1 and string positions from 0. A length that runs past the end of the
        // row gives a shorter text, which then fails the comparison.
        return screen.rowText(row).substr(static_cast<std::size_t>(column - 1), length);
    }

    // Every row shows its own number, so that a scroll can be seen.
    void numberRows() {
        // No row number reaches column 80, so filling row 25 does not scroll. The cursor is left
        // behind "row 25", so callers must place it before they print.
        for (int row = 1; row <= screenRows; ++row) {
            screen.locate(row, 1);
            screen.printText("row " + std::to_string(row));
        }
    }

    void expectCursor(int row, int column, const std::string& what) const {
        EXPECT_EQ(screen.cursorRow(), row) << what;
        EXPECT_EQ(screen.cursorColumn(), column) << what;
    }
};

// Only as many characters as text holds are compared. The blank at the end of "row 2 " is
// therefore needed, as "row 2" would also match row 20.
struct Expected {
    int row;
    int column;
    std::string text;
};

// The cursor fields are where the cursor must stand after printing from row and column on a
// numbered screen.
struct PrintCase {
    std::string name;
    int row;
    int column;
    std::string text;
    bool line;  // printLine rather than printText
    std::vector<Expected> shown;
    int cursorRow;
    int cursorColumn;
};

// The wrap waits for a character that needs it: "Z" in the last cell leaves the cursor at 25,80
// and row 1 in place, whereas "YZ" scrolls once before the Z, so Y ends at 24,80 and Z at 25,1.
// For the same reason printLine of a full row goes on by one row, not two. In "last25 " the four
// letters have replaced "row " and the number stays.
TEST_F(TextScreenTest, PrintingWrapsAndScrolls) {
    const std::string full(screenColumns, 'x');
    const std::vector<PrintCase> cases = {
        {"text in a row", 1, 1, "AB", false, {{1, 1, "ABw 1 "}}, 1, 3},
        {"past column 80 goes on in the next row",
         1,
         79,
         "abc",
         false,
         {{1, 79, "ab"}, {2, 1, "c"}},
         2,
         2},
        {"a full row leaves the cursor in column 80", 3, 1, full, false, {{3, 1, full}}, 3, 80},
        {"the last cell does not scroll",
         25,
         80,
         "Z",
         false,
         {{25, 80, "Z"}, {1, 1, "row 1 "}},
         25,
         80},
        {"past the last cell scrolls",
         25,
         80,
         "YZ",
         false,
         {{24, 80, "Y"}, {25, 1, "Z "}, {1, 1, "row 2 "}},
         25,
         2},
        {"a long text on row 25 scrolls once per row",
         25,
         1,
         full + "tail",
         false,
         {{24, 1, full}, {25, 1, "tail "}, {23, 1, "row 24 "}},
         25,
         5},
        {"printLine moves to the next row", 5, 10, "abc", true, {{5, 10, "abc"}}, 6, 1},
        {"printLine of a full row advances one row",
         5,
         1,
         full,
         true,
         {{5, 1, full}, {6, 1, "row 6 "}},
         6,
         1},
        {"printLine on the last row scrolls",
         25,
         1,
         "last",
         true,
         {{24, 1, "last25 "}, {25, 1, std::string(screenColumns, ' ')}, {1, 1, "row 2 "}},
         25,
         1},
        {"an empty printLine on the last row scrolls",
         25,
         1,
         "",
         true,
         {{24, 1, "row 25 "}, {25, 1, "      "}},
         25,
         1},
    };
    for (const PrintCase& c : cases) {
        // A case may have scrolled the rows, so each starts from a new screen with its numbers
        // written again.
        screen = TextScreen();
        numberRows();
        screen.locate(c.row, c.column);
        if (c.line) {
            screen.printLine(c.text);
        } else {
            screen.printText(c.text);
        }
        for (const Expected& e : c.shown) {
            EXPECT_EQ(textAt(e.row, e.column, e.text.size()), e.text)
                << c.name << ", row " << e.row;
        }
        expectCursor(c.cursorRow, c.cursorColumn, c.name);
    }
}

// A cell keeps the colours that were in force when it was printed; a later setColour leaves it
// alone. Cell lists the character, the text colour and the background, and a new screen is 7 on 0.
TEST_F(TextScreenTest, TextTakesTheColoursInForce) {
    screen.setColour(15, 7);
    screen.locate(2, 20);
    screen.printText("ab");
    screen.setColour(0, 3);
    screen.printText("c");
    EXPECT_EQ(screen.cell(2, 20), (Cell{'a', 15, 7}));
    EXPECT_EQ(screen.cell(2, 21), (Cell{'b', 15, 7}));
    EXPECT_EQ(screen.cell(2, 22), (Cell{'c', 0, 3}));
    EXPECT_EQ(screen.cell(2, 23), (Cell{' ', 7, 0}))
        << "a cell not written keeps the start colours";
}

// Ending the line on row 25 moves the x up to row 24. The new row must take 14 on 1 over its whole
// width, not the start colours 7 on 0.
TEST_F(TextScreenTest, ScrolledInRowIsBlankInTheColoursInForce) {
    screen.locate(25, 1);
    screen.setColour(14, 1);
    screen.printLine("x");
    EXPECT_EQ(screen.cell(24, 1), (Cell{'x', 14, 1}));
    for (int column = 1; column <= screenColumns; ++column) {
        // ASSERT ends the test at the first wrong cell, where EXPECT could report eighty failures
        // for one cause.
        ASSERT_EQ(screen.cell(25, column), (Cell{' ', 14, 1})) << "column " << column;
    }
}

// The colours are changed after the text is printed, so the check tells blanks in 0 on 7 from
// cells that were merely left in 7 on 0.
TEST_F(TextScreenTest, ClearScreenBlanksInTheColoursInForceAndHomesTheCursor) {
    screen.locate(10, 10);
    screen.printText("text");
    screen.setColour(0, 7);
    screen.clearScreen();
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            ASSERT_EQ(screen.cell(row, column), (Cell{' ', 0, 7})) << row << "," << column;
        }
    }
    expectCursor(1, 1, "after clearScreen");
}

// The positions lie just outside each edge. In 25,81 the row is valid and only the column is
// wrong, so a locate that stored the row before checking the column would leave the cursor on row
// 25 and be found out.
TEST_F(TextScreenTest, PositionOffTheScreenIsErrorFiveAndChangesNothing) {
    const std::vector<std::pair<int, int>> positions = {{0, 1},  {26, 1},  {1, 0},
                                                        {1, 81}, {-1, -1}, {25, 81}};
    screen.locate(4, 7);
    for (const auto& [row, column] : positions) {
        try {
            screen.locate(row, column);
            // Reached only when locate did not throw. It records the failure and lets the loop go
            // on to the remaining positions.
            ADD_FAILURE() << "locate " << row << "," << column << " was accepted";
        } catch (const FatalError& failure) {
            EXPECT_EQ(failure.code(), 5);
        }
        expectCursor(4, 7, "after locate " + std::to_string(row) + "," + std::to_string(column));
    }
    screen.locate(25, 80);
    expectCursor(25, 80, "the bottom right cell is on the screen");
}

// Text colours run from 0 to 15 and backgrounds from 0 to 7. The pair 0 on 8 has a valid text
// colour, so both must be checked before either is stored, or the text colour would become 0
// instead of staying 3.
TEST_F(TextScreenTest, ColourOutOfRangeIsErrorFiveAndChangesNothing) {
    const std::vector<std::pair<int, int>> pairs = {{16, 0}, {-1, 0}, {0, 8}, {0, -1}, {255, 255}};
    screen.setColour(3, 1);
    for (const auto& [text, background] : pairs) {
        try {
            screen.setColour(text, background);
            ADD_FAILURE() << "colour " << text << " on " << background << " was accepted";
        } catch (const FatalError& failure) {
            EXPECT_EQ(failure.code(), 5);
        }
        EXPECT_EQ(screen.textColour(), 3);
        EXPECT_EQ(screen.backgroundColour(), 1);
    }
    // The highest value of each range is still accepted.
    screen.setColour(15, 7);
    EXPECT_EQ(screen.textColour(), 15);
    EXPECT_EQ(screen.backgroundColour(), 7);
}

// The row and column are where the output starts, and the cursor fields where it must end.
struct CommandOutputCase {
    std::string name;
    int row;
    int column;
    std::string output;
    std::vector<Expected> shown;
    int cursorRow;
    int cursorColumn;
};

// Command output over a screen painted in 1 on 2 with '.' everywhere: only the
// characters change, never the colours.
TEST_F(TextScreenTest, CommandOutputReplacesCharactersOnly) {
    const std::string dots(screenColumns, '.');
    // The dots show which cells were written. A tab from column 4 goes to the stop at 9 and writes
    // blanks over columns 4 to 8, so the dots there are gone. A line feed alone keeps the column:
    // after "ab" from column 5 the cursor is in 7, so "cd" lands in columns 7 and 8 of the next
    // row and the cursor ends in 9.
    const std::vector<CommandOutputCase> cases = {
        {"plain text", 3, 5, "abc", {{3, 4, ".abc."}}, 3, 8},
        {"carriage return", 3, 5, "abc\rX", {{3, 1, "X...abc"}}, 3, 2},
        {"line feed keeps the column", 3, 5, "ab\ncd", {{3, 5, "ab.."}, {4, 5, "..cd"}}, 4, 9},
        {"CR LF starts the next row", 3, 5, "ab\r\ncd", {{4, 1, "cd.."}}, 4, 3},
        {"backspace moves back", 3, 5, "ab\bX", {{3, 5, "aX."}}, 3, 7},
        {"backspace stops at column 1", 3, 1, "\b\bX", {{3, 1, "X."}}, 3, 2},
        {"tab goes to the next stop of eight", 3, 3, "a\tb", {{3, 1, "..a     b."}}, 3, 10},
        {"wrap past column 80", 3, 80, "ab", {{3, 80, "a"}, {4, 1, "b."}}, 4, 2},
        {"line feed on the last row scrolls", 25, 1, "end\r\n", {{24, 1, "end."}}, 25, 1},
        {"bell writes nothing", 3, 5, "a\ab", {{3, 5, "ab."}}, 3, 7},
    };
    for (const CommandOutputCase& c : cases) {
        screen = TextScreen();
        screen.setColour(1, 2);
        screen.clearScreen();
        for (int row = 1; row <= screenRows; ++row) {
            screen.locate(row, 1);
            // The last row gets 79 dots, so its cell in column 80 stays the blank that clearScreen
            // left, also in 1 on 2.
            screen.printText(row == screenRows ? dots.substr(0, screenColumns - 1) : dots);
        }
        // These colours differ from the painted 1 on 2, so a cell that wrongly took the colours in
        // force would show in the check below.
        screen.setColour(14, 4);
        screen.locate(c.row, c.column);
        screen.writeCommandOutput(c.output);
        for (const Expected& e : c.shown) {
            EXPECT_EQ(textAt(e.row, e.column, e.text.size()), e.text)
                << c.name << ", row " << e.row;
        }
        expectCursor(c.cursorRow, c.cursorColumn, c.name);
        // Scrolling is inferred from a start and an end on row 25. A new case that stays on that
        // row must really scroll, or the check of its blank cell below fails.
        const bool scrolled = c.cursorRow == screenRows && c.row == screenRows;
        // After a scroll row 25 is new and has the colours in force, so it is left out here and
        // checked by its first cell afterwards.
        for (int row = 1; row <= (scrolled ? screenRows - 1 : screenRows); ++row) {
            for (int column = 1; column <= screenColumns; ++column) {
                const Cell& cell = screen.cell(row, column);
                ASSERT_EQ(cell.text, 1)
                    << c.name << " changed the colour at " << row << "," << column;
                ASSERT_EQ(cell.background, 2) << c.name << " at " << row << "," << column;
            }
        }
        if (scrolled) {
            EXPECT_EQ(screen.cell(25, 1), (Cell{' ', 14, 4}))
                << c.name << ": the new row is blank in the colours in force";
        }
    }
}

// printText gives CR and LF a cell each, like letters: four bytes fill columns 1 to 4 and the
// cursor stands in 5, still on row 1. Acting on control bytes belongs to writeCommandOutput.
TEST_F(TextScreenTest, ControlBytesArePrintedAsCharacters) {
    screen.printText("a\r\nb");
    EXPECT_EQ(textAt(1, 1, 4), "a\r\nb");
    expectCursor(1, 5, "printText");
}

// The placed cursor is apart from where text goes: placing it moves no text and
// printing moves it not; a cell off the screen is error 5 and keeps the one placed.
TEST_F(TextScreenTest, ThePlacedCursorStaysApartFromTheTextCursor) {
    EXPECT_FALSE(screen.placedCursor().has_value()) << "none at first";
    screen.locate(3, 4);
    // The text that follows must go on from 3,4 and end at 3,6, not start at this cell.
    screen.placeCursor(10, 24);
    screen.printText("ab");
    expectCursor(3, 6, "text after placing");
    EXPECT_EQ(screen.placedCursor(), (CursorPlace{10, 24}));
    // Each pair breaks one limit while its other value is valid, so every edge is tested by
    // itself.
    for (const auto& [row, column] :
         std::vector<std::pair<int, int>>{{0, 1}, {26, 1}, {1, 0}, {1, 81}}) {
        try {
            screen.placeCursor(row, column);
            ADD_FAILURE() << row << "," << column << " was placed";
        } catch (const FatalError& error) {
            EXPECT_EQ(error.code(), 5) << row << "," << column;
        }
        EXPECT_EQ(screen.placedCursor(), (CursorPlace{10, 24})) << row << "," << column;
    }
    screen.clearScreen();
    EXPECT_EQ(screen.placedCursor(), (CursorPlace{10, 24})) << "a cleared screen keeps it";
    // Hiding removes the placed cell altogether, back to the state of a new screen.
    screen.hideCursor();
    EXPECT_FALSE(screen.placedCursor().has_value());
}

}  // namespace
}  // namespace fileopen::test
