// Code page 437: the screen's character set, its Unicode form for the terminal,
// and plain look-alikes for terminals that cannot show it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fileopen {

// The character a code page 437 byte shows on a PC screen. Bytes 0x00-0x1F and
// 0x7F give their display glyphs (0x00 a blank), never a control character, so
// the result is always safe to send to a terminal.
char32_t cp437ToUnicode(std::uint8_t byte);

// The code page 437 byte for a character typed or read: ASCII as itself (controls
// included), everything else by the table; nothing when the code page lacks it.
std::optional<std::uint8_t> unicodeToCp437(char32_t codePoint);

// UTF-8 form of code page 437 text, each byte as cp437ToUnicode shows it.
std::string cp437ToUtf8(std::string_view text);

// UTF-8 form of a code point (nothing for a surrogate or a value past U+10FFFF).
std::string encodeUtf8(char32_t codePoint);
// Length of the UTF-8 sequence a byte starts (1 to 4), 0 for a byte that cannot
// start one (a continuation byte or an invalid lead).
int utf8SequenceLength(std::uint8_t leadByte);
// The code point of exactly one complete UTF-8 sequence; nothing when the bytes
// are not one valid, shortest-form sequence.
std::optional<char32_t> decodeUtf8(std::string_view bytes);

// For a box-drawing, shade or block character: the VT100 line-drawing character
// that stands for it ('l' for the top-left corner, 'q' for a horizontal line...).
std::optional<char> lineDrawingCharacter(std::uint8_t byte);
// A printable ASCII character that resembles the byte's glyph: 'o' for ö, '+' for
// a box corner, '-' and '|' for lines.
char asciiLookAlike(std::uint8_t byte);

}  // namespace fileopen
