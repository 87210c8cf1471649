// The error trap: which codes are passed over, what the report says.
#include <gtest/gtest.h>

#include <vector>

#include "platform/errortrap.h"

namespace fileopen::test {
namespace {

// Rows 52 and 53 stand on the two sides of the border, and 255 checks that high codes without a
// row of their own near them pass as well.
TEST(ErrorTrap, CodesAboveFiftyTwoArePassedOver) {
    struct Case {
        int code;
        bool passedOver;
    };
    const std::vector<Case> cases = {{5, false}, {6, false}, {7, false}, {14, false}, {52, false},
                                     {53, true}, {57, true}, {61, true}, {62, true},  {70, true},
                                     {71, true}, {76, true}, {1, false}, {255, true}};
    for (const Case& c : cases) {
        // Each row needs a new trap, since a fatal report switches it off and would make the
        // following rows fatal too.
        ErrorTrap trap{.lastError = 0, .on = true};
        if (c.passedOver) {
            EXPECT_NO_THROW(trap.report(c.code)) << c.code;
            EXPECT_TRUE(trap.on) << c.code;
        } else {
            EXPECT_THROW(trap.report(c.code), FatalError) << c.code;
            EXPECT_FALSE(trap.on) << "the trap is off after a fatal failure";
        }
        // The code is recorded in both cases, so it must be stored before the exception leaves
        // report().
        EXPECT_EQ(trap.lastError, c.code);
    }
}

// A default-made trap is off, so even 53, passed over above, must throw.
TEST(ErrorTrap, WithTheTrapOffEveryFailureIsFatal) {
    ErrorTrap trap;
    try {
        trap.report(53);
        FAIL() << "passed over with the trap off";
    } catch (const FatalError& failure) {
        EXPECT_EQ(failure.code(), 53);
    }
}

// A code without a text of its own, such as 99, still shows its number.
TEST(ErrorTrap, ReportNamesTheMeaning) {
    EXPECT_EQ(errorReportText(5), "Illegal function call (error 5)");
    EXPECT_EQ(errorReportText(76), "Path not found (error 76)");
    EXPECT_EQ(errorReportText(99), "Unprintable error (error 99)");
}

}  // namespace
}  // namespace fileopen::test
