// What the terminal layer takes from the environment, and the palette's colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/terminalenv.h"

namespace fileopen::test {
namespace {

// A value counts only when the whole text is a plain number that fits. "100" gives 100 and "0"
// gives a delay of zero, while "10ms", " 10" with its leading blank, "-5" and the fourteen nines
// fall back to 25 instead of being cut, trimmed or clamped.
TEST(EscapeDelay, TwentyFiveMillisecondsUnlessSetToANumber) {
    const std::vector<std::pair<std::optional<std::string>, int>> cases = {
        {std::nullopt, 25}, {"", 25},   {"100", 100}, {"0", 0},    {"1000", 1000},
        {"abc", 25},        {"-5", 25}, {"10ms", 25}, {" 10", 25}, {"99999999999999", 25},
    };
    for (const auto& [value, milliseconds] : cases) {
        // A new environment for each case leaves all the fields but escDelay at their defaults, so
        // no case sees what an earlier one set.
        TerminalEnvironment environment;
        environment.escDelay = value;
        EXPECT_EQ(escapeDelay(environment).count(), milliseconds) << value.value_or("(unset)");
    }
}

// An empty optional means the variable is not set, which is a different input from a variable set
// to "". The cases use both, and both are to be passed over.
struct LocaleCase {
    std::optional<std::string> lcAll;
    std::optional<std::string> lcCtype;
    std::optional<std::string> lang;
    bool utf8;
};

// The three are asked in order and the first that is set and not empty decides alone, also when
// its answer is no: LC_CTYPE "C" before LANG "C.UTF-8" gives false. Only an empty or unset one
// hands on to the next, so "", "", "C.UTF-8" gives true. The character set is known as "UTF-8" or
// "utf8", with a modifier such as "@euro" after it, or standing without a locale name.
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

// The three optionals go into the environment; describedColours and ownColours are passed to
// colourMode as arguments, and name appears only in the failure message.
struct ModeCase {
    std::string name;
    std::optional<std::string> term;
    std::optional<std::string> colorTerm;
    std::optional<std::string> noColor;
    int describedColours;
    bool ownColours;
    ColourMode mode;
};

// The cases fix which input wins. Zero described colours or a NO_COLOR that is not empty gives
// None, even with COLORTERM "truecolor". Otherwise "truecolor" or "24bit" gives Exact although
// only 8 colours are described, and the names "tmux" and "screen-256color" lift a described 8 to
// Nearest256. With ownColours none of these lifts applies: 256 described gives Sixteen and 8 gives
// Eight.
TEST(Colours, TheModeFollowsTheTerminalAndTheEnvironment) {
    using enum ColourMode;
    const std::optional<std::string> unset;
    const std::vector<ModeCase> cases = {
        {"xterm-256color", "xterm-256color", unset, unset, 256, false, Nearest256},
        {"its own colours kept", "xterm-256color", unset, unset, 256, true, Sixteen},
        {"truecolor", "xterm-256color", "truecolor", unset, 256, false, Exact},
        {"24bit", "xterm", "24bit", unset, 8, false, Exact},
        {"truecolor, own colours kept", "xterm", "truecolor", unset, 8, true, Eight},
        {"another COLORTERM", "xterm-256color", "yes", unset, 256, false, Nearest256},
        {"xterm: 8 colours", "xterm", unset, unset, 8, false, Eight},
        {"16 colours", "rxvt", unset, unset, 16, false, Sixteen},
        {"screen-256color", "screen-256color", unset, unset, 8, false, Nearest256},
        {"tmux", "tmux", unset, unset, 8, false, Nearest256},
        {"tmux, own colours kept", "tmux", unset, unset, 8, true, Eight},
        {"screen: 8 colours", "screen", unset, unset, 8, false, Eight},
        {"described with 256", "nameless", unset, unset, 256, false, Nearest256},
        {"no colours", "vt220", "truecolor", unset, 0, false, None},
        {"NO_COLOR", "xterm-256color", "truecolor", "1", 256, false, None},
        {"NO_COLOR empty", "xterm-256color", unset, "", 256, false, Nearest256},
        {"TERM unset", unset, unset, unset, 8, false, Eight},
    };
    for (const ModeCase& c : cases) {
        TerminalEnvironment environment;
        environment.term = c.term;
        environment.colorTerm = c.colorTerm;
        environment.noColor = c.noColor;
        EXPECT_EQ(colourMode(environment, c.describedColours, c.ownColours), c.mode) << c.name;
    }
}

// The number of colours can lower the mode but not raise it: Exact becomes Nearest256 with 256
// colours and Sixteen with 16, while Sixteen stays as it is with 256.
TEST(Colours, ColourPairsTakeTheTableWhereTheTerminalHasIt) {
    using enum ColourMode;
    EXPECT_EQ(pairColourMode(Exact, 256), Nearest256);
    EXPECT_EQ(pairColourMode(Nearest256, 256), Nearest256);
    EXPECT_EQ(pairColourMode(Nearest256, 8), Eight) << "TERM=tmux, described with 8";
    EXPECT_EQ(pairColourMode(Exact, 16), Sixteen);
    EXPECT_EQ(pairColourMode(Sixteen, 256), Sixteen);
    EXPECT_EQ(pairColourMode(None, 256), None);
}

// A cube entry is 16 + 36 * red + 6 * green + blue, each a level from 0 to 5. For #AA5500 the
// nearest levels are 175, 95 and 0, that is 3, 1 and 0, which gives 16 + 108 + 6 = 130. A grey
// entry is 232 + n for the level 8 + 10 * n, so 168 is n = 16 and entry 248. Entries 0 to 15 are
// not among the answers, so black is 16 and white 231.
TEST(Colours, EachPaletteColourHasItsNearestInTheTable) {
    // #000000 #0000AA #00AA00 #00AAAA #AA0000 #AA00AA #AA5500 #AAAAAA, then
    // #555555 #5555FF #55FF55 #55FFFF #FF5555 #FF55FF #FFFF55 #FFFFFF: the cube
    // has levels 0 95 135 175 215 255, the grey ramp 8 18 ... 238; greys 7 and 8
    // are nearer to the ramp's 168 and 88 than to the cube's 175 and 95.
    const std::vector<int> nearest = {16,  19, 34, 37, 124, 127, 130, 248,
                                      240, 63, 83, 87, 203, 207, 227, 231};
    for (int colour = 0; colour < 16; ++colour) {
        EXPECT_EQ(nearestTableColour(paletteRgb(colour)), nearest[colour]) << colour;
    }
    EXPECT_EQ(paletteRgb(6), 0xAA5500) << "brown, not dark yellow";
    // These three are in the table exactly: grey 128 is 232 + 12, the levels 95, 135 and 175 give
    // 16 + 36 + 12 + 3, and grey 238 is the ramp's last entry.
    EXPECT_EQ(nearestTableColour(0x808080), 244);
    EXPECT_EQ(nearestTableColour(0x5F87AF), 67);
    EXPECT_EQ(nearestTableColour(0xEEEEEE), 255);
}

// The palette has blue in bit 0 and red in bit 2, the terminal the other way round, so 1 becomes 4
// and 6 becomes 3. Colours 8 to 15 give the same result as 0 to 7; their brightness is left to
// terminalStyle, as bold or as 8 more.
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
    ColourMode mode;
    TerminalStyle style;
};

// Both numbers are the terminal's, not the palette's: palette cyan, 3, is written here as 6 in the
// modes with 8 or 16 colours.
TerminalStyle tableStyle(int foreground, int background, bool bold = false) {
    return {TerminalColour::table(foreground), TerminalColour::table(background), bold, false};
}

// Both colours stay at their default, which selectGraphicRendition sends as no colour code at all.
TerminalStyle monochrome(bool bold, bool reverse) {
    return {{}, {}, bold, reverse};
}

// Text 14 on 6 shows the difference: in Sixteen, 14 is base 6, the terminal's 3, plus 8 for
// bright, so 11 on 3; in Nearest256 it is 227 on 130. Eight has no bright colours, so 12 on 1
// becomes 1 on 4 with bold. Without colours, bright text is bold and is not reversed, even on
// light grey.
TEST(Colours, EachModeShowsThePaletteItsWay) {
    using enum ColourMode;
    const std::vector<StyleCase> cases = {
        {7, 0, Eight, tableStyle(7, 0)},            // light grey on black
        {0, 7, Eight, tableStyle(0, 7)},            // the dialog: black on light grey
        {0, 3, Eight, tableStyle(0, 6)},            // the title: black on cyan
        {15, 7, Eight, tableStyle(7, 7, true)},     // highlighted: bold white on white
        {15, 7, Sixteen, tableStyle(15, 7)},        // bright white where there are 16
        {9, 0, Sixteen, tableStyle(12, 0)},         // light blue
        {12, 1, Eight, tableStyle(1, 4, true)},     // light red on blue, bold
        {14, 6, Sixteen, tableStyle(11, 3)},        // yellow on brown
        {0, 7, Nearest256, tableStyle(16, 248)},    // the dialog in the palette's own grey
        {15, 7, Nearest256, tableStyle(231, 248)},  // the highlight: white on it, not bold
        {0, 3, Nearest256, tableStyle(16, 37)},     // the title
        {14, 6, Nearest256, tableStyle(227, 130)},  // yellow on brown
        {15, 7, Exact, {TerminalColour::exact(0xFFFFFF), TerminalColour::exact(0xAAAAAA)}},
        {6, 0, Exact, {TerminalColour::exact(0xAA5500), TerminalColour::exact(0x000000)}},
        {7, 0, None, monochrome(false, false)},  // no colours
        {15, 0, None, monochrome(true, false)},  // bright on black: bold
        {0, 7, None, monochrome(false, true)},   // the dialog reversed
        {15, 7, None, monochrome(true, false)},  // its highlight not: a bar, and bold
        {7, 7, None, monochrome(false, true)},   // a blank of the dialog stays reversed
        {0, 3, None, monochrome(false, true)},   // the title reversed
        {14, 1, None, monochrome(true, false)},  // yellow on blue, light on dark
        {0, 0, None, monochrome(false, false)},
    };
    for (const StyleCase& c : cases) {
        EXPECT_EQ(terminalStyle(c.text, c.background, c.mode), c.style)
            << c.text << " on " << c.background << " in mode " << static_cast<int>(c.mode);
    }
}

// Each sequence begins with 0, which resets what was in force, so bold or reverse from the cell
// before cannot leak into the next. Table colours 0 to 7 are 30 or 40 plus the number, 8 to 15 are
// 90 or 100 plus the number less 8 (background 12 is 104), and higher ones use the 38;5 and 48;5
// forms.
TEST(Colours, GraphicRenditionSetsTheStyleFromScratch) {
    EXPECT_EQ(selectGraphicRendition(tableStyle(7, 0)), "\x1b[0;37;40m");
    EXPECT_EQ(selectGraphicRendition(tableStyle(15, 7)), "\x1b[0;97;47m");
    EXPECT_EQ(selectGraphicRendition(tableStyle(7, 7, true)), "\x1b[0;1;37;47m");
    EXPECT_EQ(selectGraphicRendition(tableStyle(231, 248)), "\x1b[0;38;5;231;48;5;248m");
    EXPECT_EQ(selectGraphicRendition(tableStyle(0, 12)), "\x1b[0;30;104m");
    // An exact colour is sent as its three bytes in decimal: 0xAA5500 is 170;85;0.
    EXPECT_EQ(selectGraphicRendition(
                  {TerminalColour::exact(0xFFFFFF), TerminalColour::exact(0xAA5500), false, false}),
              "\x1b[0;38;2;255;255;255;48;2;170;85;0m");
    EXPECT_EQ(selectGraphicRendition(monochrome(true, true)), "\x1b[0;1;7m");
}

}  // namespace
}  // namespace fileopen::test
