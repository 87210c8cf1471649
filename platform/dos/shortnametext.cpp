#include "platform/dos/shortnametext.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "fileopen/cp437.h"
#include "platform/dos/dosupper.h"
#include "platform/dos/shortnamebytes.h"
#include "platform/transliterator.h"
#include "platform/utf8.h"

namespace fileopen {

namespace {

// The plain capital letters of U+00C0..U+017F, for the letters code page 437 lacks;
// "" where the character is no letter.
constexpr std::array<std::string_view, 192> latinLetters = {
    "A", "A", "A",  "A",  "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I",  "I",   // C0
    "D", "N", "O",  "O",  "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "TH", "SS",  // D0
    "A", "A", "A",  "A",  "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I",  "I",   // E0
    "D", "N", "O",  "O",  "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "TH", "Y",   // F0
    "A", "A", "A",  "A",  "A", "A", "C",  "C", "C", "C", "C", "C", "C", "C", "D",  "D",   // 100
    "D", "D", "E",  "E",  "E", "E", "E",  "E", "E", "E", "E", "E", "G", "G", "G",  "G",   // 110
    "G", "G", "G",  "G",  "H", "H", "H",  "H", "I", "I", "I", "I", "I", "I", "I",  "I",   // 120
    "I", "I", "IJ", "IJ", "J", "J", "K",  "K", "K", "L", "L", "L", "L", "L", "L",  "L",   // 130
    "L", "L", "L",  "N",  "N", "N", "N",  "N", "N", "N", "N", "N", "O", "O", "O",  "O",   // 140
    "O", "O", "OE", "OE", "R", "R", "R",  "R", "R", "R", "S", "S", "S", "S", "S",  "S",   // 150
    "S", "S", "T",  "T",  "T", "T", "T",  "T", "U", "U", "U", "U", "U", "U", "U",  "U",   // 160
    "U", "U", "U",  "U",  "W", "W", "Y",  "Y", "Y", "Z", "Z", "Z", "Z", "Z", "Z",  "S",   // 170
};

// The simple Unicode upper case of the small letters that matter here (Latin-1 and
// Greek); other code points are returned unchanged.
char32_t simpleUpper(char32_t c) {
    if (c == 0xB5) {
        return 0x39C;
    }
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2)) {
        return c - 0x20;
    }
    if (c == 0xFF) {
        return 0x178;
    }
    if (c == 0x3C2) {
        return 0x3A3;
    }
    return c;
}

// The DOS text of one character beyond ASCII; false when it does not stand as
// itself.
bool appendCharacter(char32_t c, std::optional<Transliterator>& transliterator, std::string& text) {
    const char32_t upper = simpleUpper(c);
    if (const auto byte = unicodeToCp437(upper); byte && isShortNameByte(*byte)) {
        text += static_cast<char>(*byte);
        return true;
    }
    if (c >= 0x300 && c <= 0x36F) {
        return false;  // a combining accent: the letter it marks stays plain
    }
    if (upper >= 0xC0 && upper < 0xC0 + latinLetters.size() &&
        !latinLetters[upper - 0xC0].empty()) {
        text += latinLetters[upper - 0xC0];
        return false;
    }
    if (!transliterator) {
        transliterator.emplace();
    }
    if (const auto converted = transliterator->convert(upper)) {
        text += toDosUpper(*converted);
        return false;
    }
    text += '_';
    return false;
}

// A byte that may stay in DOS text as it is: a dot, a blank, or a short-name byte.
bool staysInDosText(unsigned char byte) {
    return byte == '.' || isDosBlank(byte) || isShortNameByte(byte);
}

// How each ASCII byte appears in DOS text: upper-cased where a short name may hold
// it, "_" (not exact) where it may not.
struct AsciiTable {
    std::array<char, 128> shown{};
    std::array<bool, 128> exact{};
};

AsciiTable makeAsciiTable() {
    AsciiTable table;
    for (unsigned char byte = 0; byte < 128; ++byte) {
        const char upper = toDosUpper(static_cast<char>(byte));
        const bool stays = staysInDosText(static_cast<unsigned char>(upper));
        table.shown[byte] = stays ? upper : '_';
        table.exact[byte] = stays;
    }
    return table;
}

const AsciiTable asciiTable = makeAsciiTable();

// The DOS text of a host name in ASCII, a character for each byte, into `text`
// (of the name's length); false, with `text` unfinished, at the first byte beyond
// ASCII. `exact` tells whether each character stands as itself.
bool convertAscii(std::string_view hostName, std::string& text, bool& exact) {
    text.resize(hostName.size());
    char* const out = text.data();
    bool changed = false;
    for (std::size_t i = 0; i < hostName.size(); ++i) {
        const auto byte = static_cast<unsigned char>(hostName[i]);
        if (byte >= 0x80) {
            return false;
        }
        out[i] = asciiTable.shown[byte];
        changed |= !asciiTable.exact[byte];
    }
    exact = !changed;
    return true;
}

}  // namespace

struct HostTextConverter::Transliteration {
    std::optional<Transliterator> transliterator;
};

HostTextConverter::HostTextConverter() : transliteration_(std::make_unique<Transliteration>()) {}
HostTextConverter::~HostTextConverter() = default;

bool HostTextConverter::convert(std::string_view hostName, std::string& text) {
    bool exact = true;
    if (convertAscii(hostName, text, exact)) {
        return exact;
    }
    text.clear();
    for (std::size_t pos = 0; pos < hostName.size();) {
        if (const auto c = nextUtf8Character(hostName, pos)) {
            if (*c < 0x80) {
                text += toDosUpper(static_cast<char>(*c));
            } else {
                exact = appendCharacter(*c, transliteration_->transliterator, text) && exact;
            }
        } else {
            text += '_';
            exact = false;
        }
    }
    for (char& ch : text) {
        if (!staysInDosText(static_cast<unsigned char>(ch))) {
            ch = '_';
            exact = false;
        }
    }
    return exact;
}

}  // namespace fileopen
