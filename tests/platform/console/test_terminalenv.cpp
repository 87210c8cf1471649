// What the terminal layer takes from the environment, and the palette's colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/terminalenv.h"

namespace fileopen::test {
namespace {

TEST(EscapeDelay, TwentyFiveMillisecondsUnlessSetToANumber) {
    const std::vector<std::pair<std::optional<std::string>, int>> cases = {
        {std::nullopt, 25}, {"", 25},   {"100", 100}, {"0", 0},    {"1000", 1000},
        {"abc", 25},        {"-5", 25}, {"10ms", 25}, {" 10", 25}, {"99999999999999", 25},
    };
    for (const auto& [value, milliseconds] : cases) {
        TerminalEnvironment environment;
        environment.escDelay = value;
        EXPECT_EQ(escapeDelay(environment).count(), milliseconds) << value.value_or("(unset)");
    }
}

struct LocaleCase {
    std::optional<std::string> lcAll;
    std::optional<std::string> lcCtype;
    std::optional<std::string> lang;
    bool utf8;
};

TEST(Locale, FirstSetOfLcAllLcCtypeLangDecides) {
    const std::vector<LocaleCase> cases = {
        {std::nullopt, std::nullopt, std::nullopt, false},
        {std::nullopt, std::nullopt, "C.UTF-8", true},
        {std::nullopt, std::nullopt, "en_US.utf8", true},
        {std::nullopt, std::nullopt, "de_DE.UTF-8@euro", true},
        {std::nullopt, std::nullopt, "de_DE.ISO-8859-1", false},
        {std::nullopt, std::nullopt, "C", false},
        {std::nullopt, std::nullopt, "POSIX", false},
        {std::nullopt, "UTF-8", "C", true},
        {std::nullopt, "C", "C.UTF-8", false},
        {"C", "en_US.UTF-8", "en_US.UTF-8", false},
        {"de_DE.UTF-8", "C", "C", true},
        {"", "", "C.UTF-8", true},
        {"", "C", "C.UTF-8", false},
    };
    for (const LocaleCase& c : cases) {
        TerminalEnvironment environment;
        environment.lcAll = c.lcAll;
        environment.lcCtype = c.lcCtype;
        environment.lang = c.lang;
        EXPECT_EQ(localeShowsUtf8(environment), c.utf8)
            << c.lcAll.value_or("-") << " " << c.lcCtype.value_or("-") << " "
            << c.lang.value_or("-");
    }
}

TEST(Colours, PaletteColoursMapToTerminalColoursByMeaning) {
    // black, blue, green, cyan, red, magenta, brown (yellow), light grey (white)
    const std::vector<int> terminal = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int colour = 0; colour < 16; ++colour) {
        EXPECT_EQ(terminalBaseColour(colour), terminal[colour % 8]) << colour;
    }
}

struct StyleCase {
    int text;
    int background;
    int terminalColours;
    TerminalStyle style;
};

TEST(Colours, BrightTextUsesBrightColoursOrBold) {
    const std::vector<StyleCase> cases = {
        {7, 0, 8, {7, 0, false, false}},     // light grey on black
        {0, 7, 8, {0, 7, false, false}},     // the dialog: black on light grey
        {0, 3, 8, {0, 6, false, false}},     // the title: black on cyan
        {15, 7, 8, {7, 7, true, false}},     // highlighted: bold white on white
        {15, 7, 16, {15, 7, false, false}},  // bright white where there are 16 colours
        {15, 7, 256, {15, 7, false, false}}, {9, 0, 256, {12, 0, false, false}},  // light blue
        {12, 1, 8, {1, 4, true, false}},     // light red on blue, bold
        {14, 6, 16, {11, 3, false, false}},  // yellow on brown
        {7, 0, 0, {-1, -1, false, false}},   // no colours
        {0, 7, 0, {-1, -1, false, true}},    // a light background shows reversed
        {15, 7, 0, {-1, -1, true, true}},
    };
    for (const StyleCase& c : cases) {
        EXPECT_EQ(terminalStyle(c.text, c.background, c.terminalColours), c.style)
            << c.text << " on " << c.background << " with " << c.terminalColours << " colours";
    }
}

TEST(Colours, GraphicRenditionSetsTheStyleFromScratch) {
    EXPECT_EQ(selectGraphicRendition({7, 0, false, false}), "\x1b[0;37;40m");
    EXPECT_EQ(selectGraphicRendition({15, 7, false, false}), "\x1b[0;97;47m");
    EXPECT_EQ(selectGraphicRendition({7, 7, true, false}), "\x1b[0;1;37;47m");
    EXPECT_EQ(selectGraphicRendition({-1, -1, true, true}), "\x1b[0;1;7m");
}

}  // namespace
}  // namespace fileopen::test
