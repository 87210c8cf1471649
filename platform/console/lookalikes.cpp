/*
 * Maps a code page 437 byte to what a terminal can be sent for it: a VT100 line-drawing character,
 * an ASCII look-alike or UTF-8. The tables are indexed by the byte less the first byte they cover,
 * and the static_asserts tie their lengths to those ranges. A line-drawing character takes two
 * steps, from byte to VT100 character and from there to what the terminal's own set is sent;
 * either step can give nothing.
 */
#include "platform/console/lookalikes.h"

#include <string_view>

#include "fileopen/cp437.h"
#include "platform/utf8.h"

namespace fileopen {

namespace {

// clang-format off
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

}  // namespace

std::optional<char> lineDrawingCharacter(std::uint8_t byte) {
    // The table's length sets the upper end: 0xB0 + 44 = 0xDC is the first byte past it. 0xC9 is
    // entry 25, 'l'.
    if (byte < firstLineDrawing || byte >= firstLineDrawing + lineDrawings.size()) {
        return std::nullopt;
    }
    return lineDrawings[byte - firstLineDrawing];
}

LineDrawingSet lineDrawingSetOf(std::string_view acsc) {
    LineDrawingSet set;
    // Testing at + 1 drops an unpaired last character and lets an empty acsc give an empty set; a
    // repeated VT100 character keeps its last pair.
    for (std::size_t at = 0; at + 1 < acsc.size(); at += 2) {
        const auto vt100 = static_cast<unsigned char>(acsc[at]);
        if (vt100 < set.sent.size()) {
            set.sent[vt100] = acsc[at + 1];
        }
    }
    return set;
}

std::optional<char> inLineDrawingSet(const LineDrawingSet& set, char vt100) {
    const auto index = static_cast<unsigned char>(vt100);
    if (index >= set.sent.size() || set.sent[index] == '\0') {
        return std::nullopt;
    }
    return set.sent[index];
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
    // For example 0xC4 is entry 0x44, '-'.
    return highLookAlikes[byte - 0x80];
}

std::uint8_t shownCharacter(const Cell& cell) {
    return cell.text == cell.background ? ' ' : cell.character;
}

std::string glyphText(std::uint8_t character, bool utf8) {
    if (utf8) {
        return encodeUtf8(cp437ToUnicode(character));
    }
    return std::string(1, asciiLookAlike(character));
}

}  // namespace fileopen
