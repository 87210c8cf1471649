// Code page 437, the character set of the dialog's screen, titles and paths, and
// its conversions from and to UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fileopen/api.h"

namespace fileopen {

// The character a code page 437 byte shows on a PC screen. Bytes 0x00-0x1F and
// 0x7F give their display glyphs (0x00 a blank), never a control character, so
// the result is always safe to send to a terminal.
FILEOPEN_API char32_t cp437ToUnicode(std::uint8_t byte);

// The code page 437 byte for a character typed or read: ASCII as itself (controls
// included), everything else by the table; nothing when the code page lacks it.
FILEOPEN_API std::optional<std::uint8_t> unicodeToCp437(char32_t codePoint);

// UTF-8 form of code page 437 text, each byte as cp437ToUnicode shows it.
FILEOPEN_API std::string cp437ToUtf8(std::string_view text);

// Code page 437 form of UTF-8 text; a character the code page lacks, and a byte
// that is not UTF-8, becomes `missing`.
FILEOPEN_API std::string utf8ToCp437(std::string_view text, char missing = '?');

}  // namespace fileopen
