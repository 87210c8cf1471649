// The error trap: which codes are passed over, what the report says.
#include <gtest/gtest.h>

#include <vector>

#include "main/errortrap.h"
#include "support/testconsole.h"

namespace fileopen::test {
namespace {

// Checks which failures the trap lets pass and how the fatal ones are reported. The trap's switch
// and lastError outlive a single test, so both are reset before and after each one. With the trap
// on, a code above 52 returns and leaves it on, while a lower one throws FatalError and turns it
// off.
class ErrorTrap : public ::testing::Test {
  protected:
    void SetUp() override { resetErrorTrap(); }
    void TearDown() override { resetErrorTrap(); }
};

TEST_F(ErrorTrap, CodesAboveFiftyTwoArePassedOver) {
    struct Case {
        int code;
        bool passedOver;
    };
    // 52 and 53 are the two sides of the border.
    const std::vector<Case> cases = {{5, false}, {6, false}, {7, false}, {14, false}, {52, false},
                                     {53, true}, {57, true}, {61, true}, {62, true},  {70, true},
                                     {71, true}, {76, true}, {1, false}, {255, true}};
    for (const Case& c : cases) {
        // A fatal case leaves the trap off, so each case starts afresh.
        resetErrorTrap();
        switchOnErrorTrap();
        if (c.passedOver) {
            EXPECT_NO_THROW(errorTrap(c.code)) << c.code;
            EXPECT_TRUE(errorTrapIsOn()) << c.code;
        } else {
            EXPECT_THROW(errorTrap(c.code), FatalError) << c.code;
            EXPECT_FALSE(errorTrapIsOn()) << "the trap is off after a fatal failure";
        }
        EXPECT_EQ(lastError, c.code);
    }
}

TEST_F(ErrorTrap, WithTheTrapOffEveryFailureIsFatal) {
    try {
        // The same code is passed over when the trap is on.
        errorTrap(53);
        FAIL() << "passed over with the trap off";
    } catch (const FatalError& failure) {
        EXPECT_EQ(failure.code(), 53);
    }
}

TEST_F(ErrorTrap, ReportIsWrittenAtTheCursorAfterALineEnd) {
    TestConsole console;
    console.locate(23, 30);
    console.setColour(7, 7);  // as a hidden command output strip leaves them
    console.printText("dialog");
    writeErrorReport(console, 52);
    EXPECT_EQ(console.screen().rowText(23).substr(29, 6), "dialog");
    // The report has 34 characters, so its first 32 end inside the number 52.
    EXPECT_EQ(console.screen().rowText(24).substr(0, 32), "Bad file name or number (error 5");
    EXPECT_EQ(console.screen().cell(24, 1).text, 7);
    EXPECT_EQ(console.screen().cell(24, 1).background, 0) << "the report must be readable";
    // The report ends with a line end of its own, which moves the cursor from row 24 to row 25.
    EXPECT_EQ(console.screen().cursorRow(), 25);
}

TEST_F(ErrorTrap, ReportNamesTheMeaning) {
    EXPECT_EQ(errorReportText(5), "Illegal function call (error 5)");
    EXPECT_EQ(errorReportText(76), "Path not found (error 76)");
    EXPECT_EQ(errorReportText(99), "Unprintable error (error 99)");
}

}  // namespace
}  // namespace fileopen::test
