#include "platform/cp437.h"

#include <array>
#include <utility>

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

// Look-alikes for 0x00-0x1F and for 0x80-0xFF; 0x20-0x7E stand for themselves.
constexpr std::string_view controlLookAlikes = " oo*****#o#oodd*><|!PS-|^v><L-^v";
constexpr std::string_view highLookAlikes =
    "CueaaaaceeeiiiAA"  // 80
    "EaAooouuyOUcLYPf"  // 90
    "aiounNao?--//!<>"  // A0
    ":%#|++++++|+++++"  // B0
    "++++-++++++++=++"  // C0
    "+++++++++++#####"  // D0
    "aBGpEoutFOOd8fen"  // E0
    "=+><()/~o..vn2# "; // F0

// VT100 line-drawing characters for the shades, boxes and the full block, 0xB0-0xDB.
constexpr std::uint8_t firstLineDrawing = 0xB0;
constexpr std::string_view lineDrawings =
    "haa"               // B0-B2 shades
    "xuuukkuxkjjjk"     // B3-BF
    "mvwtqnttmlvwtqnv"  // C0-CF
    "vwwmmllnnjl0";     // D0-DB
// clang-format on

static_assert(controlLookAlikes.size() == 0x20);
static_assert(highLookAlikes.size() == 0x80);
static_assert(lineDrawings.size() == 0xDC - firstLineDrawing);

constexpr std::uint8_t deleteByte = 0x7F;
constexpr char32_t lastCodePoint = 0x10FFFF;
constexpr char32_t firstSurrogate = 0xD800;
constexpr char32_t lastSurrogate = 0xDFFF;

bool isContinuation(std::uint8_t byte) {
    return (byte & 0xC0U) == 0x80U;
}

}  // namespace

char32_t cp437ToUnicode(std::uint8_t byte) {
    return codePoints[byte];
}

std::optional<std::uint8_t> unicodeToCp437(char32_t codePoint) {
    if (codePoint < 0x80) {
        return static_cast<std::uint8_t>(codePoint);
    }
    for (std::size_t byte = 0; byte < codePoints.size(); ++byte) {
        if (codePoints[byte] == codePoint) {
            return static_cast<std::uint8_t>(byte);
        }
    }
    for (const auto& [alias, byte] : aliases) {
        if (alias == codePoint) {
            return byte;
        }
    }
    return std::nullopt;
}

std::string encodeUtf8(char32_t codePoint) {
    std::string bytes;
    if (codePoint < 0x80) {
        bytes.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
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
    if (leadByte >= 0xC2 && leadByte <= 0xDF) {
        return 2;
    }
    if (leadByte >= 0xE0 && leadByte <= 0xEF) {
        return 3;
    }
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
    constexpr std::array<std::uint8_t, 5> leadMasks{0, 0, 0x1F, 0x0F, 0x07};
    constexpr std::array<char32_t, 5> smallest{0, 0, 0x80, 0x800, 0x10000};
    char32_t codePoint = lead & leadMasks[length];
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(bytes[i]);
        if (!isContinuation(byte)) {
            return std::nullopt;
        }
        codePoint = (codePoint << 6U) | (byte & 0x3FU);
    }
    if (codePoint < smallest[length] || codePoint > lastCodePoint ||
        (codePoint >= firstSurrogate && codePoint <= lastSurrogate)) {
        return std::nullopt;
    }
    return codePoint;
}

std::optional<char> lineDrawingCharacter(std::uint8_t byte) {
    if (byte < firstLineDrawing || byte >= firstLineDrawing + lineDrawings.size()) {
        return std::nullopt;
    }
    return lineDrawings[byte - firstLineDrawing];
}

char asciiLookAlike(std::uint8_t byte) {
    if (byte < controlLookAlikes.size()) {
        return controlLookAlikes[byte];
    }
    if (byte == deleteByte) {
        return '^';
    }
    if (byte < 0x80) {
        return static_cast<char>(byte);
    }
    return highLookAlikes[byte - 0x80];
}

std::string cp437ToUtf8(std::string_view text) {
    std::string converted;
    converted.reserve(text.size());
    for (const char c : text) {
        converted += encodeUtf8(cp437ToUnicode(static_cast<std::uint8_t>(c)));
    }
    return converted;
}

}  // namespace fileopen
