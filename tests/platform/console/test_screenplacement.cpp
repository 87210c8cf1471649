// Where the screen lies on a terminal of each size, and the screen cell under a
// terminal cell that a mouse event names.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/console/screenplacement.h"

namespace fileopen::test {
namespace {

TEST(ScreenPlacement, ALargerTerminalShowsTheScreenInItsMiddle) {
    struct Case {
        int rows, columns;
        int top, left;
        int shownRows, shownColumns;
    };
    const std::vector<Case> cases = {
        {25, 80, 0, 0, 25, 80},    // the screen's own size
        {30, 100, 2, 10, 25, 80},  // 5 rows and 20 columns more
        {26, 81, 0, 0, 25, 80},    // the odd row below, the odd column to the right
        {31, 101, 3, 10, 25, 80}, {60, 200, 17, 60, 25, 80},
        {12, 40, 0, 0, 12, 40},  // smaller: from the top left, what fits
        {40, 40, 7, 0, 25, 40},
    };
    for (const Case& c : cases) {
        const ScreenPlacement placement = placementOn(c.rows, c.columns);
        EXPECT_EQ(placement.top, c.top) << c.rows << "x" << c.columns;
        EXPECT_EQ(placement.left, c.left) << c.rows << "x" << c.columns;
        EXPECT_EQ(placement.shownRows(), c.shownRows) << c.rows << "x" << c.columns;
        EXPECT_EQ(placement.shownColumns(), c.shownColumns) << c.rows << "x" << c.columns;
    }
}

TEST(ScreenPlacement, MouseEventsNameTheScreenCellUnderThemAndNothingAround) {
    struct Case {
        int rows, columns;  // the terminal
        int row, column;    // the terminal cell
        std::optional<int> screenRow;
        int screenColumn;
    };
    const std::vector<Case> cases = {
        {25, 80, 1, 1, 1, 1},     {25, 80, 25, 80, 25, 80},  {25, 80, 22, 44, 22, 44},
        {30, 100, 3, 11, 1, 1},   {30, 100, 27, 90, 25, 80}, {30, 100, 24, 54, 22, 44},
        {30, 100, 2, 11, {}, 0},  {30, 100, 3, 10, {}, 0},   {30, 100, 28, 50, {}, 0},
        {30, 100, 10, 91, {}, 0}, {30, 100, 1, 1, {}, 0},    {30, 100, 30, 100, {}, 0},
        {25, 80, 26, 10, {}, 0},  {25, 80, 10, 81, {}, 0},
    };
    for (const Case& c : cases) {
        MouseEvent event;
        event.button = MouseEvent::Button::WheelDown;
        event.row = c.row;
        event.column = c.column;
        const std::optional<MouseEvent> shifted = onScreen(event, placementOn(c.rows, c.columns));
        ASSERT_EQ(shifted.has_value(), c.screenRow.has_value())
            << c.row << "," << c.column << " on " << c.rows << "x" << c.columns;
        if (shifted) {
            EXPECT_EQ(shifted->row, *c.screenRow) << c.row << "," << c.column;
            EXPECT_EQ(shifted->column, c.screenColumn) << c.row << "," << c.column;
            EXPECT_EQ(shifted->button, MouseEvent::Button::WheelDown);
        }
    }
}

}  // namespace
}  // namespace fileopen::test
