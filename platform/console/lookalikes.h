// Stand-ins for code page 437 glyphs on terminals that cannot show them.
#pragma once

#include <cstdint>
#include <optional>

namespace fileopen {

// For a box-drawing, shade or block character: the VT100 line-drawing character
// that stands for it ('l' for the top-left corner, 'q' for a horizontal line...).
std::optional<char> lineDrawingCharacter(std::uint8_t byte);
// A printable ASCII character that resembles the byte's glyph: 'o' for ö, '+' for
// a box corner, '-' and '|' for lines.
char asciiLookAlike(std::uint8_t byte);

}  // namespace fileopen
