/*
 * Converts text between code page 437 and Unicode by one table whose index is the byte and whose
 * entry is the character shown. Going to Unicode is a direct lookup; going back returns ASCII
 * unchanged, then searches the table, then a short list of alternative spellings. The two string
 * functions apply these conversions character by character. The directions are not exact
 * opposites: a control byte becomes a glyph on the way out, while a control character read in
 * stays itself.
 */
#include "fileopen/cp437.h"

#include <array>
#include <utility>

#include "platform/utf8.h"

namespace fileopen {

namespace {

// clang-format off
constexpr std::array<char32_t, 256> codePoints{
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',  // 00
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',  // 10
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',  // 20
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',  // 30
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',  // 40
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',  // 50
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',  // 60
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',  // 70
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',  // 80
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',  // 90
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',  // A0
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',  // B0
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',  // C0
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',  // D0
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',  // E0
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',  // F0
};

// Other spellings of characters the code page has: Greek beta and mu, the ohm sign.
constexpr std::array<std::pair<char32_t, std::uint8_t>, 3> aliases{{
    {U'β', 0xE1}, {U'μ', 0xE6}, {U'Ω', 0xEA},
}};

// clang-format on

}  // namespace

char32_t cp437ToUnicode(std::uint8_t byte) {
    // The table has an entry for each value a byte can hold, so no range check is needed.
    return codePoints[byte];
}

std::optional<std::uint8_t> unicodeToCp437(char32_t codePoint) {
    // This must come before the search. The table starts with a space for byte 0x00, so a space
    // would otherwise come back as 0x00 instead of 0x20, and control characters such as a line
    // feed would not be found at all.
    if (codePoint < 0x80) {
        return static_cast<std::uint8_t>(codePoint);
    }
    for (std::size_t byte = 0; byte < codePoints.size(); ++byte) {
        if (codePoints[byte] == codePoint) {
            // The position found is the byte itself: é stands at 0x82.
            return static_cast<std::uint8_t>(byte);
        }
    }
    // Reached only when the table has no match. Such a character doesn't survive a round trip: β
    // gives 0xE1, which converts back to ß.
    for (const auto& [alias, byte] : aliases) {
        if (alias == codePoint) {
            return byte;
        }
    }
    return std::nullopt;
}

std::string cp437ToUtf8(std::string_view text) {
    std::string converted;
    // Only a lower bound, as the string may grow: a box-drawing character takes three bytes in
    // UTF-8.
    converted.reserve(text.size());
    for (const char c : text) {
        converted += encodeUtf8(cp437ToUnicode(static_cast<std::uint8_t>(c)));
    }
    return converted;
}

std::string utf8ToCp437(std::string_view text, char missing) {
    std::string converted;
    converted.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        // The loop header has no step, so the loop relies on this call to move pos forward, also
        // when it yields no character.
        const std::optional<char32_t> codePoint = nextUtf8Character(text, pos);
        const std::optional<std::uint8_t> byte =
            codePoint ? unicodeToCp437(*codePoint) : std::nullopt;
        // The substitute covers two cases, bytes that give no character and characters the code
        // page lacks. With '?' as missing, "é€" becomes 0x82 followed by '?'.
        converted += byte ? static_cast<char>(*byte) : missing;
    }
    return converted;
}

}  // namespace fileopen
