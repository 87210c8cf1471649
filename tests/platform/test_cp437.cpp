// Code page 437 to Unicode and back, UTF-8, and the look-alikes for plain terminals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fileopen/cp437.h"
#include "platform/console/lookalikes.h"
#include "platform/utf8.h"

namespace fileopen::test {
namespace {

// The forms are exact: byte 255 must give the no-break space U+00A0, not the ordinary blank that
// byte 32 stands for.
TEST(Cp437, CharactersTheDialogDrawsHaveTheirUnicodeForm) {
    const std::vector<std::pair<std::uint8_t, char32_t>> cases = {
        {218, U'┌'}, {191, U'┐'}, {192, U'└'}, {217, U'┘'}, {179, U'│'}, {196, U'─'},
        {195, U'├'}, {180, U'┤'}, {148, U'ö'}, {129, U'ü'}, {225, U'ß'}, {142, U'Ä'},
        {'A', U'A'}, {'~', U'~'}, {201, U'╔'}, {219, U'█'}, {176, U'░'}, {255, U'\u00A0'},
    };
    for (const auto& [byte, codePoint] : cases) {
        // The braces widen the byte to int, because a uint8_t would be streamed as a raw
        // character.
        EXPECT_EQ(cp437ToUnicode(byte), codePoint) << int{byte};
    }
}

TEST(Cp437, ControlBytesShowAsGlyphsNeverAsControls) {
    EXPECT_EQ(cp437ToUnicode(0x00), U' ');
    EXPECT_EQ(cp437ToUnicode(0x01), U'☺');
    EXPECT_EQ(cp437ToUnicode(0x0D), U'♪');
    EXPECT_EQ(cp437ToUnicode(0x1B), U'←');
    EXPECT_EQ(cp437ToUnicode(0x7F), U'⌂');
    // The sweep rules out C0 controls, DEL and the C1 range 0x80 to 0x9F. A byte handed through
    // unchanged, such as 0x9B, would fail here.
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t shown = cp437ToUnicode(static_cast<std::uint8_t>(byte));
        EXPECT_FALSE(shown < 0x20 || (shown >= 0x7F && shown < 0xA0)) << "byte " << byte;
    }
}

// Byte 0 is left out because it has no way back: it shows as a blank, and U+0020 must return as
// byte 0x20.
TEST(Cp437, EveryByteComesBackFromItsUnicodeForm) {
    for (int byte = 0x20; byte < 256; ++byte) {
        EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(byte))), byte) << byte;
    }
    // Control bytes go out as glyphs and must return as the control value, for example 0x0D to the
    // note and back to 0x0D.
    for (int byte = 1; byte < 0x20; ++byte) {
        EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(byte))), byte) << byte;
    }
}

// The way back takes several code points to one byte: both ß and β give 225, although 225 itself
// shows as ß. A carriage return gives 13, as its glyph does. Letters the page lacks, such as ő,
// give no value here rather than a look-alike, and U+0085 must not slip through as byte 0x85.
TEST(Cp437, UnicodeToCodePage) {
    const std::vector<std::pair<char32_t, std::optional<std::uint8_t>>> cases = {
        {U'a', 'a'},          {U'\r', '\r'},         {U'\x7f', 0x7F},
        {U'ö', 148},          {U'Ö', 153},           {U'ß', 225},
        {U'β', 225},          {U'μ', 230},           {U'€', std::nullopt},
        {U'ő', std::nullopt}, {U'日', std::nullopt}, {U'\u0085', std::nullopt},
        {U'😀', std::nullopt},
    };
    for (const auto& [codePoint, byte] : cases) {
        EXPECT_EQ(unicodeToCp437(codePoint), byte) << static_cast<unsigned>(codePoint);
    }
}

// There is a row for each length from one to four bytes, and 0x10FFFF is the last code point there
// is.
TEST(Utf8, EncodesAndDecodesEachLength) {
    const std::vector<std::pair<char32_t, std::string>> cases = {
        {U'A', "A"},
        {U'ö', "\xC3\xB6"},
        {U'─', "\xE2\x94\x80"},
        {U'😀', "\xF0\x9F\x98\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& [codePoint, bytes] : cases) {
        EXPECT_EQ(encodeUtf8(codePoint), bytes);
        EXPECT_EQ(decodeUtf8(bytes), codePoint);
        // The length is told from the first byte alone, so 0xF0 means 4 before the rest has been
        // read.
        EXPECT_EQ(utf8SequenceLength(static_cast<std::uint8_t>(bytes[0])),
                  static_cast<int>(bytes.size()));
    }
    EXPECT_EQ(encodeUtf8(0xD800), "") << "a surrogate has no UTF-8 form";
    EXPECT_EQ(encodeUtf8(0x110000), "");
}

// decodeUtf8 accepts a text only if the whole of it is one well-formed sequence. The overlong rows
// matter because plain bit arithmetic would turn C0 AF into '/', a second spelling of the path
// separator. F4 90 80 80 would come out as 0x110000, one past the end.
TEST(Utf8, RejectsMalformedSequences) {
    const std::vector<std::string> malformed = {
        "",                  // nothing
        "\x80",              // continuation byte alone
        "\xC3",              // cut short
        "\xC3\x28",          // continuation missing
        "\xC0\xAF",          // overlong '/'
        "\xE0\x80\xAF",      // overlong
        "\xED\xA0\x80",      // surrogate
        "\xF4\x90\x80\x80",  // past U+10FFFF
        "\xFF",              // never a lead
        "\xC3\xB6x",         // more than one sequence
    };
    for (const std::string& bytes : malformed) {
        EXPECT_EQ(decodeUtf8(bytes), std::nullopt) << ::testing::PrintToString(bytes);
    }
}

// The letters are those of the VT100 line drawing set. Double lines share them with single ones,
// so 201 and 218 both give 'l', and the byte cannot be told from the letter.
TEST(Cp437, BoxCharactersHaveLineDrawingEquivalents) {
    const std::vector<std::pair<std::uint8_t, char>> cases = {
        {218, 'l'}, {191, 'k'}, {192, 'm'}, {217, 'j'}, {179, 'x'}, {196, 'q'},
        {195, 't'}, {180, 'u'}, {197, 'n'}, {194, 'w'}, {193, 'v'}, {201, 'l'},
        {205, 'q'}, {186, 'x'}, {188, 'j'}, {219, '0'}, {177, 'a'},
    };
    for (const auto& [byte, line] : cases) {
        EXPECT_EQ(lineDrawingCharacter(byte), line) << int{byte};
    }
    // Having no equivalent is an empty result, not the byte itself. This holds for text, for
    // control bytes and for block characters such as 220.
    for (const std::uint8_t other :
         {std::uint8_t{'A'}, std::uint8_t{148}, std::uint8_t{220}, std::uint8_t{7}}) {
        EXPECT_EQ(lineDrawingCharacter(other), std::nullopt) << int{other};
    }
}

// Each byte becomes exactly one character, so a row keeps its width: 225 turns into 'B', not into
// two letters.
TEST(Cp437, LookAlikesArePlainPrintableAscii) {
    const std::vector<std::pair<std::uint8_t, char>> cases = {
        {148, 'o'}, {153, 'O'}, {129, 'u'}, {132, 'a'},  {142, 'A'}, {225, 'B'},
        {218, '+'}, {196, '-'}, {179, '|'}, {205, '='},  {186, '|'}, {219, '#'},
        {'x', 'x'}, {0, ' '},   {255, ' '}, {0x1A, '>'},
    };
    for (const auto& [byte, ascii] : cases) {
        EXPECT_EQ(asciiLookAlike(byte), ascii) << int{byte};
    }
    // All 256 bytes need a look-alike between 0x20 and 0x7E; there is no result that means "none".
    for (int byte = 0; byte < 256; ++byte) {
        const char ascii = asciiLookAlike(static_cast<std::uint8_t>(byte));
        EXPECT_TRUE(ascii >= 0x20 && ascii < 0x7F) << "byte " << byte;
    }
}

}  // namespace
}  // namespace fileopen::test
