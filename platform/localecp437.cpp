#include "platform/localecp437.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

#include "fileopen/cp437.h"
#include "platform/transliterator.h"
#include "platform/utf8.h"

namespace fileopen {

namespace {

constexpr char missing = '?';

// The locale whose transliteration table covers the accented letters; the
// C locale's has few of them.
constexpr const char* transliterationLocale = "C.UTF-8";

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

bool isPrintableByte(unsigned char byte) {
    return byte >= 0x20 && byte != 0x7F;
}

bool isPrintable(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return isPrintableByte(static_cast<unsigned char>(c)); });
}

// A character's cells: itself, its transliteration or "?".
std::string cellsOf(char32_t c, std::optional<Transliterator>& transliterator) {
    if (isControl(c)) {
        return std::string(1, missing);
    }
    if (const auto byte = unicodeToCp437(c); byte && isPrintableByte(*byte)) {
        return std::string(1, static_cast<char>(*byte));
    }
    if (!transliterator) {
        transliterator.emplace(transliterationLocale);
    }
    const std::optional<std::string> converted = transliterator->convert(c);
    return converted && isPrintable(*converted) ? *converted : std::string(1, missing);
}

std::vector<std::string> utf8CharactersToCp437(std::string_view text) {
    std::vector<std::string> characters;
    std::optional<Transliterator> transliterator;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::optional<char32_t> c = nextUtf8Character(text, pos);
        std::string cells = c ? cellsOf(*c, transliterator) : std::string(1, missing);
        if (!cells.empty()) {
            characters.push_back(std::move(cells));
        }
    }
    return characters;
}

// iconv_open's documented failure value.
iconv_t failedConverter() {
    return reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
}

// The text converted from the character set to UTF-8, each byte that starts no
// character of the set as a byte that is not UTF-8 (0xFF), so that it shows as
// "?"; nothing when the C library knows no such set.
std::optional<std::string> toUtf8(std::string_view text, const std::string& codeSet) {
    iconv_t converter = iconv_open("UTF-8", codeSet.c_str());
    if (converter == failedConverter()) {
        return std::nullopt;
    }
    std::string input(text);
    std::string utf8;
    char* in = input.data();
    std::size_t inLeft = input.size();
    std::array<char, 256> buffer{};
    while (inLeft > 0) {
        char* out = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
        utf8.append(buffer.data(), out);
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // An invalid or cut-short sequence: that byte, and on after it.
            utf8 += '\xFF';
            ++in;
            --inLeft;
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(converter);
    return utf8;
}

bool isUtf8Alike(const std::string& codeSet) {
    return codeSet == "UTF-8" || codeSet == "ANSI_X3.4-1968" || codeSet.empty();
}

}  // namespace

std::string localeCodeSet() {
    const char* name = nl_langinfo(CODESET);
    return name != nullptr ? name : "";
}

std::vector<std::string> localeCharactersToCp437(std::string_view text,
                                                 const std::string& codeSet) {
    if (isUtf8Alike(codeSet)) {
        return utf8CharactersToCp437(text);
    }
    const std::optional<std::string> utf8 = toUtf8(text, codeSet);
    return utf8CharactersToCp437(utf8 ? std::string_view(*utf8) : text);
}

}  // namespace fileopen
