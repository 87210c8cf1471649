#include "platform/console/terminalenv.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace fileopen {

namespace {

constexpr std::chrono::milliseconds defaultEscapeDelay{25};
constexpr int brightColoursNeeded = 16;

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
    const auto end = locale.find('@', start);
    std::string codeSet;
    for (const char character : locale.substr(start, end - start)) {
        if (character != '-' && character != '_') {
            codeSet.push_back(
                static_cast<char>(std::tolower(static_cast<unsigned char>(character))));
        }
    }
    return codeSet;
}

}  // namespace

TerminalEnvironment processEnvironment() {
    return {variable("ESCDELAY"), variable("LC_ALL"), variable("LC_CTYPE"), variable("LANG"),
            variable("NO_COLOR")};
}

std::chrono::milliseconds escapeDelay(const TerminalEnvironment& environment) {
    if (!environment.escDelay || environment.escDelay->empty()) {
        return defaultEscapeDelay;
    }
    const std::string& text = *environment.escDelay;
    int milliseconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), milliseconds);
    if (error != std::errc() || end != text.data() + text.size() || milliseconds < 0) {
        return defaultEscapeDelay;
    }
    return std::chrono::milliseconds(milliseconds);
}

bool localeShowsUtf8(const TerminalEnvironment& environment) {
    for (const auto* setting : {&environment.lcAll, &environment.lcCtype, &environment.lang}) {
        if (*setting && !(*setting)->empty()) {
            return normalisedCodeSet(**setting) == "utf8";
        }
    }
    return false;
}

bool coloursWanted(const TerminalEnvironment& environment) {
    return !environment.noColor || environment.noColor->empty();
}

int terminalBaseColour(int paletteColour) {
    // Palette order is blue-green-red bits; the terminal's is red-green-blue.
    constexpr std::array<int, paletteBaseColours> terminalNumbers{0, 4, 2, 6, 1, 5, 3, 7};
    return terminalNumbers[static_cast<std::size_t>(paletteColour % paletteBaseColours)];
}

TerminalStyle terminalStyle(int text, int background, int terminalColours) {
    const bool bright = text >= paletteBaseColours;
    TerminalStyle style;
    if (terminalColours < paletteBaseColours) {
        style.bold = bright;
        style.reverse = background % paletteBaseColours != 0;
        return style;
    }
    style.foreground = terminalBaseColour(text);
    style.background = terminalBaseColour(background);
    if (bright) {
        if (terminalColours >= brightColoursNeeded) {
            style.foreground += paletteBaseColours;
        } else {
            style.bold = true;
        }
    }
    return style;
}

std::string selectGraphicRendition(const TerminalStyle& style) {
    std::string sequence = "\x1b[0";
    if (style.bold) {
        sequence += ";1";
    }
    if (style.reverse) {
        sequence += ";7";
    }
    if (style.foreground >= 0) {
        sequence += ";" + foregroundParameter(style.foreground);
    }
    if (style.background >= 0) {
        sequence += ";" + backgroundParameter(style.background);
    }
    return sequence + "m";
}

std::string foregroundParameter(int colour) {
    if (colour < 0) {
        return "39";
    }
    return std::to_string(colour >= paletteBaseColours ? 90 + colour - paletteBaseColours
                                                       : 30 + colour);
}

std::string backgroundParameter(int colour) {
    return colour < 0 ? "49" : std::to_string(40 + colour);
}

}  // namespace fileopen
