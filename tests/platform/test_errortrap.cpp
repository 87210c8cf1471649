// The error trap: which codes are passed over, what the report says.
#include <gtest/gtest.h>

#include <vector>

#include "platform/errortrap.h"

namespace fileopen::test {
namespace {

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
    const std::vector<Case> cases = {{5, false}, {6, false}, {7, false}, {14, false}, {52, false},
                                     {53, true}, {57, true}, {61, true}, {62, true},  {70, true},
                                     {71, true}, {76, true}, {1, false}, {255, true}};
    for (const Case& c : cases) {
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
        errorTrap(53);
        FAIL() << "passed over with the trap off";
    } catch (const FatalError& failure) {
        EXPECT_EQ(failure.code(), 53);
    }
}

TEST_F(ErrorTrap, ReportNamesTheMeaning) {
    EXPECT_EQ(errorReportText(5), "Illegal function call (error 5)");
    EXPECT_EQ(errorReportText(76), "Path not found (error 76)");
    EXPECT_EQ(errorReportText(99), "Unprintable error (error 99)");
}

}  // namespace
}  // namespace fileopen::test
