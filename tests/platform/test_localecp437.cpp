// Host names in the locale's character set as code page 437 for the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fileopen/cp437.h"
#include "platform/localecp437.h"

namespace fileopen::test {
namespace {

// The cells the characters of the text become, one after another.
std::string cellsOf(const std::string& text, const std::string& codeSet) {
    std::string cells;
    // One character may become several cells, such as "EUR" for the euro sign. Joining the pieces
    // drops the borders between characters, so these tests do not check where one ends.
    for (const std::string& character : localeCharactersToCp437(text, codeSet)) {
        cells += character;
    }
    return cells;
}

// The text holds bytes in the row's character set, and cp437 the expected cells joined together.
struct Row {
    std::string what;
    std::string text;
    std::string codeSet;
    std::string cp437;
};

TEST(LocaleCp437, EachCharacterIsItselfALookAlikeOrAQuestionMark) {
    // Some literals are split because a hex escape swallows every hex digit after it: "\x9F"
    // followed directly by "e" would be read as one escape. Invalid UTF-8 costs one question mark
    // per byte, so FF FE C0 AF gives four, whereas the valid two-byte EUC-JP character C6 FC gives
    // one. Escape becomes a question mark too, which leaves "[2J" as harmless text. Byte A4 shows
    // that the set decides: "?" in Latin-1, "EUR" in Latin-9.
    const std::vector<Row> rows = {
        {"ASCII", "Report 2024.txt", "UTF-8", "Report 2024.txt"},
        {"letters code page 437 has",
         "Gr\xC3\xB6\xC3\x9F"
         "e.txt",
         "UTF-8",
         "Gr\x94\xE1"
         "e.txt"},
        {"letters it lacks, plain",
         "\xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         "UTF-8",
         "L\xA2"
         "dz"},
        {"a sign as its letters",
         "\xE2\x82\xAC"
         "5",
         "UTF-8", "EUR5"},
        {"double-width characters", "\xE6\x97\xA5\xE6\x9C\xAC.txt", "UTF-8", "??.txt"},
        {"fullwidth letters", "\xEF\xBC\xA1\xEF\xBC\xA2", "UTF-8", "AB"},
        {"a combining accent", "e\xCC\x81t\xC3\xA9", "UTF-8", "et\x82"},
        {"C0 controls and DEL",
         "a\x1B[2J\x07\x7F"
         "b",
         "UTF-8", "a?[2J??b"},
        {"C1 controls",
         "a\xC2\x9B"
         "b\xC2\x85",
         "UTF-8", "a?b?"},
        {"a glyph code page 437 keeps among controls", "\xE2\x98\xBA", "UTF-8", ":)"},
        {"invalid UTF-8",
         "a\xFF\xFE\xC0\xAF"
         "b",
         "UTF-8", "a????b"},
        {"a sequence cut short", "x\xE2\x82", "UTF-8", "x??"},
        {"the C locale takes UTF-8", "\xC3\xB6", "ANSI_X3.4-1968", "\x94"},
        {"Latin-1",
         "Gr\xF6\xDF"
         "e \xA4",
         "ISO-8859-1",
         "Gr\x94\xE1"
         "e ?"},
        {"Latin-1 controls",
         "a\x9B"
         "b\x1B",
         "ISO-8859-1", "a?b?"},
        {"Latin-9's euro sign", "\xA4", "ISO-8859-15", "EUR"},
        {"EUC-JP, an invalid byte on",
         "\xC6\xFC\xFF"
         "a",
         "EUC-JP", "??a"},
        {"a character set the C library lacks: UTF-8", "\xC3\xB6", "NO-SUCH-SET", "\x94"},
    };
    for (const Row& row : rows) {
        // Both sides are turned into UTF-8 so that a failure prints readable characters.
        EXPECT_EQ(cp437ToUtf8(cellsOf(row.text, row.codeSet)), cp437ToUtf8(row.cp437)) << row.what;
    }
}

TEST(LocaleCp437, EveryByteOfAnyNameGivesPrintableCells) {
    for (const std::string codeSet : {"UTF-8", "ISO-8859-1", "EUC-JP"}) {
        // In ascending order no lead byte is followed by a continuation byte, so under UTF-8
        // everything from 0x80 up is invalid, while ISO-8859-1 reads the same bytes as single
        // characters.
        std::string all;
        for (int byte = 0; byte < 256; ++byte) {
            all += static_cast<char>(byte);
        }
        for (const char cell : cellsOf(all, codeSet)) {
            // Where char is signed, a cell such as 0x94 would be negative and fail the comparison
            // with 0x20.
            const auto byte = static_cast<unsigned char>(cell);
            EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << codeSet << ": " << int{byte};
        }
    }
}

}  // namespace
}  // namespace fileopen::test
