// What the terminal layer decides from the environment: the escape delay, whether
// the locale shows UTF-8, and how palette colours appear in the terminal.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace fileopen {

// The environment variables that matter to the terminal layer; unset ones are empty.
struct TerminalEnvironment {
    std::optional<std::string> escDelay;   // ESCDELAY
    std::optional<std::string> lcAll;      // LC_ALL
    std::optional<std::string> lcCtype;    // LC_CTYPE
    std::optional<std::string> lang;       // LANG
    std::optional<std::string> noColor;    // NO_COLOR
    std::optional<std::string> term;       // TERM
    std::optional<std::string> colorTerm;  // COLORTERM
};

TerminalEnvironment processEnvironment();

// How long a lone Esc byte waits for the rest of an escape sequence: ESCDELAY in
// milliseconds when it holds a valid number, 25 ms otherwise.
std::chrono::milliseconds escapeDelay(const TerminalEnvironment& environment);

// The locale that governs characters is the first set of LC_ALL, LC_CTYPE, LANG;
// true when its code set is UTF-8.
bool localeShowsUtf8(const TerminalEnvironment& environment);

// False when NO_COLOR is set to anything but "": the screen is then drawn as on a
// terminal without colours.
bool coloursWanted(const TerminalEnvironment& environment);

// How the palette's colours reach the terminal.
enum class ColourMode : std::uint8_t {
    None,        // no colours: bright text bold, a light background reversed
    Eight,       // the terminal's own eight colours; bright text bold
    Sixteen,     // the terminal's own sixteen colours
    Nearest256,  // the palette itself, as the nearest colours of the 256-colour table
    Exact,       // the palette itself, as exact red, green and blue
};

// The mode for a terminal whose description gives it `describedColours` colours
// (below 8: none). NO_COLOR set to anything but "" means none. Unless the caller
// keeps the terminal's own colours (ownColours), the palette itself is drawn:
// exactly where COLORTERM is "truecolor" or "24bit", from the 256-colour table
// where TERM ends in "256color" or names tmux, or the description gives 256.
ColourMode colourMode(const TerminalEnvironment& environment, int describedColours,
                      bool ownColours);

// The mode colour pairs can show, which name colours by their number in the
// terminal's table: exact colours become the nearest of the 256, and those the
// terminal's own where its description gives fewer than 256.
ColourMode pairColourMode(ColourMode wanted, int describedColours);

// The palette's base colours; 8-15 are their bright forms.
constexpr int paletteBaseColours = 8;

// The palette colour (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown,
// 7 light grey; 8-15 their bright forms) as red, green and blue, 0xRRGGBB.
int paletteRgb(int paletteColour);

// The colour of the 256-colour table's fixed part (16-231 the 6x6x6 cube, 232-255
// the grey ramp) nearest to 0xRRGGBB; 0-15 are left out, as each terminal sets
// them as it likes.
int nearestTableColour(int rgb);

// The terminal's number (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta,
// 6 cyan, 7 white) for the base of a palette colour.
int terminalBaseColour(int paletteColour);

// A colour as the terminal is sent it.
struct TerminalColour {
    enum class Kind : std::uint8_t { Own, Table, Exact };
    Kind kind = Kind::Own;  // Own: the terminal's default colour
    int value = 0;          // Table: 0-255 (0-15 the terminal's own); Exact: 0xRRGGBB

    static constexpr TerminalColour table(int number) { return {Kind::Table, number}; }
    static constexpr TerminalColour exact(int rgb) { return {Kind::Exact, rgb}; }
    bool operator==(const TerminalColour&) const = default;
};

// How a palette colour pair appears on the terminal.
struct TerminalStyle {
    TerminalColour foreground;
    TerminalColour background;
    bool bold = false;     // bright text where the terminal's colours cannot show it
    bool reverse = false;  // a light background, without colours
    bool operator==(const TerminalStyle&) const = default;
};

// With the terminal's own colours bright text (8-15) uses its bright colours
// (8-15) where it has 16, bold where it has 8; the palette itself is drawn in its
// own colours. Without colours, bright text is bold, and a background other than
// black that is at least as light as the text is reversed: the dialog's grey
// shows reversed and its highlight, white on that grey, does not.
TerminalStyle terminalStyle(int text, int background, ColourMode mode);

// The select-graphic-rendition parameters of a terminal colour.
std::string foregroundParameter(const TerminalColour& colour);
std::string backgroundParameter(const TerminalColour& colour);

// The select-graphic-rendition sequence that sets a style from scratch.
std::string selectGraphicRendition(const TerminalStyle& style);

}  // namespace fileopen
