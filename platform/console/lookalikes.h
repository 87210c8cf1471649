// Stand-ins for code page 437 glyphs on terminals that cannot show them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fileopen/textscreen.h"

namespace fileopen {

// For a box-drawing, shade or block character: the VT100 line-drawing character
// that stands for it ('l' for the top-left corner, 'q' for a horizontal line...).
std::optional<char> lineDrawingCharacter(std::uint8_t byte);
// The VT100 line-drawing characters a terminal's line-drawing set holds, and what
// it is sent for each within the set.
struct LineDrawingSet {
    std::array<char, 128> sent{};  // by VT100 character; 0 where the set lacks it
};
// From the terminal's acsc capability: pairs of a VT100 character and what stands
// for it.
LineDrawingSet lineDrawingSetOf(std::string_view acsc);
// What the set is sent for the VT100 character; nothing where it lacks it.
std::optional<char> inLineDrawingSet(const LineDrawingSet& set, char vt100);

// A printable ASCII character that resembles the byte's glyph: 'o' for ö, '+' for
// a box corner, '-' and '|' for lines.
char asciiLookAlike(std::uint8_t byte);

// The character a cell shows: text in its own background colour is invisible and
// shown as a blank, so that it stays hidden on terminals without colours too.
std::uint8_t shownCharacter(const Cell& cell);
// A character as the terminal is sent it: its Unicode form in UTF-8, else its
// look-alike.
std::string glyphText(std::uint8_t character, bool utf8);

}  // namespace fileopen
