// What the terminal is left showing when the program ends on it.
#include <gtest/gtest.h>

#include <string>

#include "platform/console/finalscreen.h"

namespace fileopen::test {
namespace {

// Turns a finished TextScreen into the bytes that make a terminal show it, and compares them in
// full. Each test fills a screen, then passes it with a UTF-8 flag and a colour mode. The expected
// bytes home the cursor and erase the screen, write the rows, then move to the model's cursor.
const std::string clear = "\x1b[H\x1b[2J";

TEST(FinalScreen, ThePrintedPathAndThePromptOnTheNextLine) {
    TextScreen screen;
    screen.printLine("C:\\SUB\\REPORT.TXT");
    EXPECT_EQ(finalScreenText(screen, true, ColourMode::Eight),
              clear + "C:\\SUB\\REPORT.TXT\r\n\r");
}

TEST(FinalScreen, ACancelledDialogLeavesOneEmptyLine) {
    TextScreen screen;
    screen.printLine("");
    EXPECT_EQ(finalScreenText(screen, true, ColourMode::Eight), clear + "\r\n\r");
}

TEST(FinalScreen, ColouredCellsCarryTheirColoursAndTheTerminalsOwnElsewhere) {
    TextScreen screen;
    screen.setColour(0, 3);
    screen.printText("ab");
    screen.setColour(15, 7);
    screen.printText("c");
    screen.setColour(7, 0);
    screen.printText("d   ");
    // PC colour 3 is cyan, which ANSI numbers 6, hence 46. Blanks after "d" are not written, but
    // the cursor still goes to column 8: seven to the right.
    EXPECT_EQ(finalScreenText(screen, true, ColourMode::Eight),
              clear + "\x1b[0;30;46mab\x1b[0;1;37;47mc\x1b[0md\r\x1b[7C");
    EXPECT_EQ(finalScreenText(screen, true, ColourMode::Sixteen),
              clear + "\x1b[0;30;46mab\x1b[0;97;47mc\x1b[0md\r\x1b[7C");
    EXPECT_EQ(finalScreenText(screen, true, ColourMode::Nearest256),
              clear + "\x1b[0;38;5;16;48;5;37mab\x1b[0;38;5;231;48;5;248mc\x1b[0md\r\x1b[7C");
}

TEST(FinalScreen, TheCursorGoesBackUpToTheModelsCursor) {
    TextScreen screen;
    screen.locate(4, 1);
    screen.printText("x");
    screen.locate(2, 5);
    // Writing ends on row 4, so the cursor goes up two, then right four to column 5.
    EXPECT_EQ(finalScreenText(screen, true, ColourMode::Eight),
              clear + "\r\n\r\n\r\nx\x1b[2A\r\x1b[4C");
}

TEST(FinalScreen, CharactersInUtf8OrAsPlainLookAlikes) {
    TextScreen screen;
    // Code page bytes; the black on black text after them is left out.
    screen.printText("\xDA\xC4\x94\x01");
    screen.setColour(0, 0);
    screen.printText("hidden");
    screen.locate(1, 5);
    EXPECT_EQ(finalScreenText(screen, true, ColourMode::Eight),
              clear + "\xE2\x94\x8C\xE2\x94\x80\xC3\xB6\xE2\x98\xBA\r\x1b[4C");
    EXPECT_EQ(finalScreenText(screen, false, ColourMode::Eight), clear + "+-oo\r\x1b[4C");
}

}  // namespace
}  // namespace fileopen::test
