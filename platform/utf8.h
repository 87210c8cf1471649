// UTF-8, the host's text encoding: encoding a code point, and stepping through
// text that may hold bytes that are not UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fileopen {

// UTF-8 form of a code point (nothing for a surrogate or a value past U+10FFFF).
std::string encodeUtf8(char32_t codePoint);
// Length of the UTF-8 sequence a byte starts (1 to 4), 0 for a byte that cannot
// start one (a continuation byte or an invalid lead).
int utf8SequenceLength(std::uint8_t leadByte);
// A byte that continues a UTF-8 sequence (10xxxxxx).
constexpr bool isUtf8Continuation(std::uint8_t byte) {
    return (byte & 0xC0U) == 0x80U;
}
// The code point of exactly one complete UTF-8 sequence; nothing when the bytes
// are not one valid, shortest-form sequence.
std::optional<char32_t> decodeUtf8(std::string_view bytes);
// The character that starts at text[pos], pos moved past it; nothing (pos moved
// one byte on) where no valid UTF-8 character starts. pos < text.size().
std::optional<char32_t> nextUtf8Character(std::string_view text, std::size_t& pos);

// Host text as a terminal may be sent it: every control character, and every byte
// that is not UTF-8, shown as "?", so that the text cannot send the terminal a
// control sequence.
std::string shownOnTerminal(std::string_view text);

}  // namespace fileopen
