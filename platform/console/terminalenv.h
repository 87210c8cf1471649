// What the terminal layer decides from the environment: the escape delay, whether
// the locale shows UTF-8, and how palette colours appear in the terminal.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace fileopen {

// The environment variables that matter to the terminal layer; unset ones are empty.
struct TerminalEnvironment {
    std::optional<std::string> escDelay;  // ESCDELAY
    std::optional<std::string> lcAll;     // LC_ALL
    std::optional<std::string> lcCtype;   // LC_CTYPE
    std::optional<std::string> lang;      // LANG
    std::optional<std::string> noColor;   // NO_COLOR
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

// The terminal's number (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta,
// 6 cyan, 7 white) for the base of a palette colour (0 black, 1 blue, 2 green,
// 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey; 8-15 their bright forms).
int terminalBaseColour(int paletteColour);

// How a palette colour pair appears on a terminal with the given number of colours.
struct TerminalStyle {
    int foreground = -1;  // terminal colour number, -1 on a terminal without colours
    int background = -1;
    bool bold = false;     // bright text on a terminal without bright colours
    bool reverse = false;  // a light background on a terminal without colours
    bool operator==(const TerminalStyle&) const = default;
};

// Bright text (8-15) uses the terminal's bright colours (8-15) where it has at
// least 16 colours, bold otherwise. Without colours, bright text is bold and a
// background other than black is shown reversed.
TerminalStyle terminalStyle(int text, int background, int terminalColours);

// The palette's base colours; 8-15 are their bright forms.
constexpr int paletteBaseColours = 8;

// The select-graphic-rendition parameters of a terminal colour (-1: the
// terminal's own).
std::string foregroundParameter(int colour);
std::string backgroundParameter(int colour);

// The select-graphic-rendition sequence that sets a style from scratch.
std::string selectGraphicRendition(const TerminalStyle& style);

}  // namespace fileopen
