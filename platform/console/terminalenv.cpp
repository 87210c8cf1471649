/*
 * Turns environment settings and a terminal's colour count into drawing decisions, down to the
 * escape sequence that sets a style. Settings are gathered once into a plain struct, and the
 * functions after that work from their arguments alone, so they keep no state between calls. For
 * colour, colourMode picks how faithfully the palette can be shown, pairColourMode lowers that for
 * output that names colours by table number, terminalStyle maps a text and background pair under
 * the chosen mode, and selectGraphicRendition writes the result out as text.
 */
#include "platform/console/terminalenv.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string_view>

namespace fileopen {

namespace {

constexpr std::chrono::milliseconds defaultEscapeDelay{25};
// Besides choosing between the modes, this is the first table number that has no short parameter
// in colourParameter.
constexpr int brightColoursNeeded = 16;
constexpr int tableColours = 256;

// The palette as red, green and blue.
constexpr std::array<int, 16> palette{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The 256-colour table's fixed part: a cube of six levels per channel from 16,
// then 24 greys from 232, 8 to 238 in steps of 10.
constexpr std::array<int, 6> cubeLevels{0, 95, 135, 175, 215, 255};
constexpr int firstCubeColour = 16;
constexpr int firstGreyColour = 232;
constexpr int greys = 24;
constexpr int darkestGrey = 8;
constexpr int greyStep = 10;

int red(int rgb) {
    return (rgb >> 16) & 0xFF;
}
int green(int rgb) {
    return (rgb >> 8) & 0xFF;
}
int blue(int rgb) {
    return rgb & 0xFF;
}

// The root is left out because only the order of distances matters. The largest result, 3 * 255 *
// 255 = 195075, fits easily in an int.
int squaredDistance(int rgb, int r, int g, int b) {
    const int dr = red(rgb) - r;
    const int dg = green(rgb) - g;
    const int db = blue(rgb) - b;
    return dr * dr + dg * dg + db * db;
}

// The index of the cube level nearest to a channel's value.
int nearestLevel(int value) {
    // The strict comparison keeps the lower level on a tie: 115 is 20 away from both 95 and 135
    // and gives index 1.
    int best = 0;
    for (int level = 1; level < static_cast<int>(cubeLevels.size()); ++level) {
        if (std::abs(cubeLevels[level] - value) < std::abs(cubeLevels[best] - value)) {
            best = level;
        }
    }
    return best;
}

// Perceived lightness, to tell which of two palette colours is the lighter.
int lightness(int paletteColour) {
    // The weights add up to 1000, so whole numbers suffice and the scale runs from 0 for black to
    // 255000 for white. Light grey, 170 in each channel, gives 170000.
    const int rgb = paletteRgb(paletteColour);
    return 299 * red(rgb) + 587 * green(rgb) + 114 * blue(rgb);
}

bool namesTerminalWith256Colours(const std::optional<std::string>& term) {
    if (!term) {
        return false;
    }
    const std::string_view name = *term;
    return name.ends_with("256color") || name == "tmux" || name.starts_with("tmux-");
}

bool asksForExactColours(const std::optional<std::string>& colorTerm) {
    return colorTerm && (*colorTerm == "truecolor" || *colorTerm == "24bit");
}

// Keeps an unset variable (nullopt) apart from one set to "". The text is copied because a later
// change to the environment may invalidate the pointer getenv returns.
std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

// "de_DE.UTF-8@euro" -> "utf8"; a name without a dot is taken as a code set,
// as in LC_CTYPE=UTF-8.
std::string normalisedCodeSet(const std::string& locale) {
    const auto dot = locale.find('.');
    const auto start = dot == std::string::npos ? 0 : dot + 1;
    // Without an '@' this is npos, and end - start is then merely a very large count, which substr
    // cuts off at the end of the string.
    const auto end = locale.find('@', start);
    std::string codeSet;
    for (const char character : locale.substr(start, end - start)) {
        // Dropping both separators and the case makes "UTF-8", "utf8" and "UTF_8" compare equal.
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which bytes above 0x7F become where char is signed.
        if (character != '-' && character != '_') {
            codeSet.push_back(
                static_cast<char>(std::tolower(static_cast<unsigned char>(character))));
        }
    }
    return codeSet;
}

}  // namespace

TerminalEnvironment processEnvironment() {
    // The order must match the fields of TerminalEnvironment. They all have the same type, so the
    // compiler would accept two swapped entries.
    return {variable("ESCDELAY"), variable("LC_ALL"), variable("LC_CTYPE"), variable("LANG"),
            variable("NO_COLOR"), variable("TERM"),   variable("COLORTERM")};
}

std::chrono::milliseconds escapeDelay(const TerminalEnvironment& environment) {
    if (!environment.escDelay || environment.escDelay->empty()) {
        return defaultEscapeDelay;
    }
    const std::string& text = *environment.escDelay;
    int milliseconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), milliseconds);
    // The whole text has to be a number: "25ms" stops early at 'm', " 25" fails on the space, and
    // a value too large for an int reports an error. Zero is accepted.
    if (error != std::errc() || end != text.data() + text.size() || milliseconds < 0) {
        return defaultEscapeDelay;
    }
    return std::chrono::milliseconds(milliseconds);
}

bool localeShowsUtf8(const TerminalEnvironment& environment) {
    for (const auto* setting : {&environment.lcAll, &environment.lcCtype, &environment.lang}) {
        if (*setting && !(*setting)->empty()) {
            // The first setting that isn't empty decides, even when its answer is no: LC_ALL=C
            // gives false although LANG may be en_US.UTF-8.
            return normalisedCodeSet(**setting) == "utf8";
        }
    }
    return false;
}

bool coloursWanted(const TerminalEnvironment& environment) {
    return !environment.noColor || environment.noColor->empty();
}

ColourMode colourMode(const TerminalEnvironment& environment, int describedColours,
                      bool ownColours) {
    // This comes before the COLORTERM test, so a description with fewer than eight colours wins
    // even over "truecolor".
    if (!coloursWanted(environment) || describedColours < paletteBaseColours) {
        return ColourMode::None;
    }
    if (!ownColours) {
        // COLORTERM and TERM can lift the mode above the description: with eight described
        // colours, "truecolor" still gives Exact.
        if (asksForExactColours(environment.colorTerm)) {
            return ColourMode::Exact;
        }
        if (describedColours >= tableColours || namesTerminalWith256Colours(environment.term)) {
            return ColourMode::Nearest256;
        }
    }
    return describedColours >= brightColoursNeeded ? ColourMode::Sixteen : ColourMode::Eight;
}

ColourMode pairColourMode(ColourMode wanted, int describedColours) {
    // None, Eight and Sixteen already use numbers every such terminal has, so they pass unchanged.
    // Exact falls to Nearest256 with 256 described colours, to Sixteen with 88 and to Eight with
    // 8.
    if (wanted != ColourMode::Exact && wanted != ColourMode::Nearest256) {
        return wanted;
    }
    if (describedColours >= tableColours) {
        return ColourMode::Nearest256;
    }
    return describedColours >= brightColoursNeeded ? ColourMode::Sixteen : ColourMode::Eight;
}

int paletteRgb(int paletteColour) {
    // The remainder keeps the index inside the table, so 17 gives the same colour as 1.
    return palette[static_cast<std::size_t>(paletteColour % palette.size())];
}

int nearestTableColour(int rgb) {
    // The squared distance is a sum over the channels, so choosing the nearest level for each
    // channel separately gives the nearest colour of the whole cube.
    const int r = nearestLevel(red(rgb));
    const int g = nearestLevel(green(rgb));
    const int b = nearestLevel(blue(rgb));
    // Red counts in steps of 36, green of 6 and blue of 1. Brown, 0xAA5500, has levels 3, 1 and 0,
    // which gives 16 + 108 + 6 + 0 = 130.
    int best = firstCubeColour + 36 * r + 6 * g + b;
    int bestDistance = squaredDistance(rgb, cubeLevels[r], cubeLevels[g], cubeLevels[b]);
    for (int grey = 0; grey < greys; ++grey) {
        const int level = darkestGrey + greyStep * grey;
        const int distance = squaredDistance(rgb, level, level, level);
        // A grey must be strictly nearer to replace the cube colour. For 0xAAAAAA the cube offers
        // level 175 at distance 75, but grey 16 has level 168 at distance 12, so the result is 232
        // + 16 = 248.
        if (distance < bestDistance) {
            best = firstGreyColour + grey;
            bestDistance = distance;
        }
    }
    return best;
}

int terminalBaseColour(int paletteColour) {
    // Palette order is blue-green-red bits; the terminal's is red-green-blue.
    constexpr std::array<int, paletteBaseColours> terminalNumbers{0, 4, 2, 6, 1, 5, 3, 7};
    // The remainder drops the brightness: yellow, 14, becomes 6 and gives terminal colour 3, just
    // as brown does. Callers must add brightness back themselves and pass no negative colour, as
    // the remainder would stay negative.
    return terminalNumbers[static_cast<std::size_t>(paletteColour % paletteBaseColours)];
}

TerminalStyle terminalStyle(int text, int background, ColourMode mode) {
    const bool bright = text >= paletteBaseColours;
    TerminalStyle style;
    switch (mode) {
        case ColourMode::None:
            style.bold = bright;
            // Colours 0 and 8 both have remainder 0 and so never reverse. Black on light grey
            // compares 170000 with 0 and reverses; white on light grey compares 170000 with 255000
            // and doesn't.
            style.reverse =
                background % paletteBaseColours != 0 && lightness(background) >= lightness(text);
            break;
        case ColourMode::Eight:
        case ColourMode::Sixteen: {
            int foreground = terminalBaseColour(text);
            // Light red, 12, has base number 1. With sixteen colours it becomes 9; with eight it
            // stays 1 and bold carries the brightness.
            if (bright && mode == ColourMode::Sixteen) {
                foreground += paletteBaseColours;
            }
            style.bold = bright && mode == ColourMode::Eight;
            style.foreground = TerminalColour::table(foreground);
            // Only the base of the background is used here, so a bright background would look like
            // its dark form.
            style.background = TerminalColour::table(terminalBaseColour(background));
            break;
        }
        case ColourMode::Nearest256:
            style.foreground = TerminalColour::table(nearestTableColour(paletteRgb(text)));
            style.background = TerminalColour::table(nearestTableColour(paletteRgb(background)));
            break;
        case ColourMode::Exact:
            style.foreground = TerminalColour::exact(paletteRgb(text));
            style.background = TerminalColour::exact(paletteRgb(background));
            break;
    }
    return style;
}

std::string selectGraphicRendition(const TerminalStyle& style) {
    // The leading 0 resets all earlier attributes. That is why bold and reverse need no code to
    // switch them off, and why colours of kind Own can be left out below. Light red on black with
    // eight colours gives 0;1;31;40 between the bracket and the m.
    std::string sequence = "\x1b[0";
    if (style.bold) {
        sequence += ";1";
    }
    if (style.reverse) {
        sequence += ";7";
    }
    if (style.foreground.kind != TerminalColour::Kind::Own) {
        sequence += ";" + foregroundParameter(style.foreground);
    }
    if (style.background.kind != TerminalColour::Kind::Own) {
        sequence += ";" + backgroundParameter(style.background);
    }
    return sequence + "m";
}

namespace {

// The parameters of a colour for text (base 30) or background (base 40): the
// terminal's own colours by their short numbers, the rest of the table after 5,
// exact colours after 2.
std::string colourParameter(const TerminalColour& colour, int base) {
    constexpr int ownColour = 9;
    constexpr int brightBase = 60;
    constexpr int extended = 8;
    switch (colour.kind) {
        case TerminalColour::Kind::Own:
            return std::to_string(base + ownColour);
        case TerminalColour::Kind::Table:
            if (colour.value < paletteBaseColours) {
                return std::to_string(base + colour.value);
            }
            if (colour.value < brightColoursNeeded) {
                // Bright colours start at 90 for text and 100 for background: table colour 9 as
                // text is 30 + 60 + 9 - 8 = 91.
                return std::to_string(base + brightBase + colour.value - paletteBaseColours);
            }
            // Table colour 130 as text gives "38;5;130".
            return std::to_string(base + extended) + ";5;" + std::to_string(colour.value);
        case TerminalColour::Kind::Exact:
            // Brown, 0xAA5500, as text gives "38;2;170;85;0".
            return std::to_string(base + extended) + ";2;" + std::to_string(red(colour.value)) +
                   ";" + std::to_string(green(colour.value)) + ";" +
                   std::to_string(blue(colour.value));
    }
    // Each kind returns inside the switch, so this is reached only by a kind outside the
    // enumeration.
    return {};
}

}  // namespace

std::string foregroundParameter(const TerminalColour& colour) {
    constexpr int textBase = 30;
    return colourParameter(colour, textBase);
}

std::string backgroundParameter(const TerminalColour& colour) {
    constexpr int backgroundBase = 40;
    return colourParameter(colour, backgroundBase);
}

}  // namespace fileopen
