// The standard error report on the screen.
#include <gtest/gtest.h>

#include "platform/console/errorreport.h"
#include "support/testconsole.h"

namespace fileopen::test {
namespace {

TEST(ErrorReport, ReportIsWrittenAtTheCursorAfterALineEnd) {
    TestConsole console;
    console.locate(23, 30);
    console.setColour(7, 7);  // as a hidden command output strip leaves them
    console.printText("dialog");
    writeErrorReport(console, 52);
    EXPECT_EQ(console.screen().rowText(23).substr(29, 6), "dialog");
    EXPECT_EQ(console.screen().rowText(24).substr(0, 32), "Bad file name or number (error 5");
    EXPECT_EQ(console.screen().cell(24, 1).text, 7);
    EXPECT_EQ(console.screen().cell(24, 1).background, 0) << "the report must be readable";
    EXPECT_EQ(console.screen().cursorRow(), 25);
}

}  // namespace
}  // namespace fileopen::test
