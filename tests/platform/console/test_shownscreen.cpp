// Without colours a blank shows reversed or not by the text before it on its
// background, not by its own invisible text colour; with colours every cell is
// sent as the screen holds it.
#include <gtest/gtest.h>

#include <string>

#include "fileopen/textscreen.h"
#include "platform/console/shownscreen.h"

namespace fileopen {
namespace {

// Row 1: "[*.*" in 0 on 7, three blanks in 15 on 7 (what a highlight left), "A"
// and two blanks in 15 on 7 (a highlight bar), two blanks in 0 on 3.
TextScreen leftHighlight() {
    TextScreen screen;
    screen.locate(1, 1);
    screen.setColour(0, 7);
    screen.printText("[*.*");
    screen.setColour(15, 7);
    screen.printText("   A  ");
    screen.setColour(15, 3);
    screen.printText("  ");
    return screen;
}

std::string textColours(const ShownCells& cells, int count) {
    std::string colours;
    for (int column = 0; column < count; ++column) {
        colours += std::to_string(cells[0][static_cast<std::size_t>(column)].text) + " ";
    }
    return colours;
}

TEST(ShownCells, WithoutColoursABlankTakesTheTextColourBeforeIt) {
    EXPECT_EQ(textColours(shownCells(leftHighlight(), ColourMode::None), 12),
              "0 0 0 0 0 0 0 15 15 15 15 15 ");
}

TEST(ShownCells, WithColoursEveryCellIsTheScreensOwn) {
    for (const ColourMode mode :
         {ColourMode::Eight, ColourMode::Sixteen, ColourMode::Nearest256, ColourMode::Exact}) {
        EXPECT_EQ(textColours(shownCells(leftHighlight(), mode), 12),
                  "0 0 0 0 15 15 15 15 15 15 15 15 ");
    }
}

}  // namespace
}  // namespace fileopen
