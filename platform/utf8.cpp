/*
 * Encodes and decodes UTF-8 and steps through text that may be malformed. utf8SequenceLength
 * judges the lead byte, decodeUtf8 checks a whole sequence against that length, and
 * nextUtf8Character uses both to move through text, which shownOnTerminal turns into output
 * without control characters.
 */
#include "platform/utf8.h"

#include <array>

namespace fileopen {

namespace {

constexpr char32_t lastCodePoint = 0x10FFFF;
constexpr char32_t firstSurrogate = 0xD800;
constexpr char32_t lastSurrogate = 0xDFFF;

}  // namespace

std::string encodeUtf8(char32_t codePoint) {
    std::string bytes;
    if (codePoint < 0x80) {
        bytes.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        // U+00E9 gives C3 A9: 0xE9 >> 6 is 3, and its low six bits are 0x29.
        bytes.push_back(static_cast<char>(0xC0U | (codePoint >> 6U)));
        bytes.push_back(static_cast<char>(0x80U | (codePoint & 0x3FU)));
    } else if (codePoint < 0x10000) {
        if (codePoint >= firstSurrogate && codePoint <= lastSurrogate) {
            return bytes;
        }
        bytes.push_back(static_cast<char>(0xE0U | (codePoint >> 12U)));
        bytes.push_back(static_cast<char>(0x80U | ((codePoint >> 6U) & 0x3FU)));
        bytes.push_back(static_cast<char>(0x80U | (codePoint & 0x3FU)));
    } else if (codePoint <= lastCodePoint) {
        bytes.push_back(static_cast<char>(0xF0U | (codePoint >> 18U)));
        bytes.push_back(static_cast<char>(0x80U | ((codePoint >> 12U) & 0x3FU)));
        bytes.push_back(static_cast<char>(0x80U | ((codePoint >> 6U) & 0x3FU)));
        bytes.push_back(static_cast<char>(0x80U | (codePoint & 0x3FU)));
    }
    return bytes;
}

int utf8SequenceLength(std::uint8_t leadByte) {
    if (leadByte < 0x80) {
        return 1;
    }
    // C0 and C1 are left out: they could only begin two-byte forms of values below 0x80.
    if (leadByte >= 0xC2 && leadByte <= 0xDF) {
        return 2;
    }
    if (leadByte >= 0xE0 && leadByte <= 0xEF) {
        return 3;
    }
    // F5 and above would start values past U+10FFFF.
    if (leadByte >= 0xF0 && leadByte <= 0xF4) {
        return 4;
    }
    return 0;
}

std::optional<char32_t> decodeUtf8(std::string_view bytes) {
    if (bytes.empty()) {
        return std::nullopt;
    }
    const auto lead = static_cast<std::uint8_t>(bytes[0]);
    const int length = utf8SequenceLength(lead);
    if (length == 0 || static_cast<std::size_t>(length) != bytes.size()) {
        return std::nullopt;
    }
    if (length == 1) {
        return lead;
    }
    // Both tables are indexed by length. For E2 82 AC the mask leaves 2, then the loop makes 0x82
    // and 0x20AC, the euro sign.
    constexpr std::array<std::uint8_t, 5> leadMasks{0, 0, 0x1F, 0x0F, 0x07};
    constexpr std::array<char32_t, 5> smallest{0, 0, 0x80, 0x800, 0x10000};
    char32_t codePoint = lead & leadMasks[length];
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(bytes[i]);
        if (!isUtf8Continuation(byte)) {
            return std::nullopt;
        }
        codePoint = (codePoint << 6U) | (byte & 0x3FU);
    }
    // E0 80 80 decodes to 0, below 0x800, and is refused as overlong; ED A0 80 gives the surrogate
    // 0xD800, F4 90 80 80 gives 0x110000.
    if (codePoint < smallest[length] || codePoint > lastCodePoint ||
        (codePoint >= firstSurrogate && codePoint <= lastSurrogate)) {
        return std::nullopt;
    }
    return codePoint;
}

std::optional<char32_t> nextUtf8Character(std::string_view text, std::size_t& pos) {
    const auto length =
        static_cast<std::size_t>(utf8SequenceLength(static_cast<std::uint8_t>(text[pos])));
    if (length > 0 && pos + length <= text.size()) {
        if (const std::optional<char32_t> codePoint = decodeUtf8(text.substr(pos, length))) {
            pos += length;
            return codePoint;
        }
    }
    // One byte only, so a good character after a broken lead is kept: E2 41 yields nothing, then
    // "A".
    ++pos;
    return std::nullopt;
}

std::string shownOnTerminal(std::string_view text) {
    std::string shown;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const std::optional<char32_t> codePoint = nextUtf8Character(text, pos);
        // U+0080 to U+009F count as controls too; the two bytes C2 9B become one "?".
        const bool control =
            !codePoint || *codePoint < 0x20 || (*codePoint >= 0x7F && *codePoint < 0xA0);
        shown += control ? std::string("?") : std::string(text.substr(start, pos - start));
    }
    return shown;
}

}  // namespace fileopen
