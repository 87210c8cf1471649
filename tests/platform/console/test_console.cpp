// The console operations around the screen model: mode selection, and showing
// the screen before a key is read or the bell sounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fileopen/console.h"
#include "fileopen/errors.h"

namespace fileopen::test {
namespace {

// Records what the console asks of its device, with the text of row 1 at each show.
class RecordingConsole : public Console {
  public:
    // One list for shows, keys and rings, so that a test can compare their order and not just
    // their number.
    std::vector<std::string> events;

  protected:
    void show(const TextScreen& screen) override {
        events.push_back("show " + screen.rowText(1).substr(0, 3));
    }
    std::string nextKey() override {
        events.emplace_back("key");
        return "k";
    }
    void ring() override { events.emplace_back("ring"); }
};

class ConsoleTest : public ::testing::Test {
  protected:
    RecordingConsole console;
};

TEST_F(ConsoleTest, ScreenIsShownBeforeAKeyIsReadAndBeforeTheBell) {
    console.printText("abc");
    EXPECT_EQ(console.pollKey(), "k");
    // Back to the start of row 1, so that "xyz" overwrites "abc". Written after it, the second
    // show would record "abc" again.
    console.locate(1, 1);
    console.printText("xyz");
    console.beep();
    EXPECT_EQ(console.events, (std::vector<std::string>{"show abc", "key", "show xyz", "ring"}));
}

TEST_F(ConsoleTest, BeepChangesNoCellAndNoCursor) {
    console.locate(7, 9);
    console.printText("q");
    // A copy, since the console's own screen is what the bell might change.
    const TextScreen before = console.screen();
    console.beep();
    EXPECT_EQ(console.screen().rowText(7), before.rowText(7));
    EXPECT_EQ(console.screen().cursorRow(), 7);
    // Printing "q" at column 9 had already moved the cursor to 10.
    EXPECT_EQ(console.screen().cursorColumn(), 10);
}

TEST_F(ConsoleTest, TextModeZeroStartsABlankScreen) {
    // Colours, text and the placed cursor are all moved off their defaults first, so each check
    // below can fail if the mode leaves one alone.
    console.setColour(15, 3);
    console.printText("old");
    console.placeCursor(10, 24);
    console.setTextMode(0);
    EXPECT_EQ(console.screen().cell(1, 1), (Cell{' ', 7, 0}));
    EXPECT_FALSE(console.screen().placedCursor().has_value()) << "no cursor placed";
    EXPECT_EQ(console.screen().cursorRow(), 1);
    EXPECT_EQ(console.screen().cursorColumn(), 1);
    EXPECT_EQ(console.screen().textColour(), 7);
    EXPECT_EQ(console.screen().backgroundColour(), 0);
}

TEST_F(ConsoleTest, OtherTextModesAreErrorFiveAndChangeNothing) {
    console.printText("keep");
    // Mode 0 is the one accepted above. The text is checked again after each refusal, so a mode
    // that clears the screen before it throws is caught.
    for (const int mode : {1, 2, 7, 13, -1}) {
        try {
            console.setTextMode(mode);
            ADD_FAILURE() << "mode " << mode << " was accepted";
        } catch (const FatalError& failure) {
            EXPECT_EQ(failure.code(), 5);
        }
        EXPECT_EQ(console.screen().rowText(1).substr(0, 4), "keep") << "mode " << mode;
    }
}

}  // namespace
}  // namespace fileopen::test
