#include "platform/dos/hosttext.h"

#include <iconv.h>
#include <locale.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "fileopen/cp437.h"
#include "platform/dos/dosupper.h"
#include "platform/dos/parallel.h"
#include "platform/dos/shortnamebytes.h"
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

// The C library's transliteration into code page 437 (EUR for the euro sign, "fi"
// for the ligature), always under the "C" locale so that the result is the same
// whatever locale the user runs in. Opened only when a name needs it.
class Transliterator {
  public:
    Transliterator()
        : locale_(newlocale(LC_ALL_MASK, "C", nullptr)),
          converter_(iconv_open("CP437//TRANSLIT", "UTF-8")) {}
    Transliterator(const Transliterator&) = delete;
    Transliterator& operator=(const Transliterator&) = delete;
    ~Transliterator() {
        if (converter_ != failedConverter()) {
            iconv_close(converter_);
        }
        if (locale_ != nullptr) {
            freelocale(locale_);
        }
    }

    // The code page 437 bytes for one character, or nullopt when it has none.
    std::optional<std::string> convert(char32_t c) {
        if (converter_ == failedConverter() || locale_ == nullptr) {
            return std::nullopt;
        }
        std::string input = encodeUtf8(c);
        std::array<char, 32> output{};
        char* in = input.data();
        std::size_t inLeft = input.size();
        char* out = output.data();
        std::size_t outLeft = output.size();
        const locale_t previous = uselocale(locale_);
        iconv(converter_, nullptr, nullptr, nullptr, nullptr);
        const std::size_t done = iconv(converter_, &in, &inLeft, &out, &outLeft);
        uselocale(previous);
        if (done == static_cast<std::size_t>(-1) || inLeft != 0) {
            return std::nullopt;
        }
        return std::string(output.data(), out);
    }

  private:
    // iconv_open's documented failure value.
    static iconv_t failedConverter() {
        return reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
    }

    locale_t locale_;
    iconv_t converter_;
};

void appendCharacter(char32_t c, std::optional<Transliterator>& transliterator, DosText& dos) {
    if (c < 0x80) {
        dos.text += toDosUpper(static_cast<char>(c));
        return;
    }
    const char32_t upper = simpleUpper(c);
    if (const auto byte = unicodeToCp437(upper); byte && isShortNameByte(*byte)) {
        dos.text += static_cast<char>(*byte);
        return;
    }
    dos.exact = false;
    if (c >= 0x300 && c <= 0x36F) {
        return;  // a combining accent: the letter it marks stays plain
    }
    if (upper >= 0xC0 && upper < 0xC0 + latinLetters.size() &&
        !latinLetters[upper - 0xC0].empty()) {
        dos.text += latinLetters[upper - 0xC0];
        return;
    }
    if (!transliterator) {
        transliterator.emplace();
    }
    if (const auto converted = transliterator->convert(upper)) {
        dos.text += toDosUpper(*converted);
        return;
    }
    dos.text += '_';
}

DosText toDosText(std::string_view hostName, std::optional<Transliterator>& transliterator) {
    DosText dos;
    for (std::size_t pos = 0; pos < hostName.size();) {
        if (const auto c = nextUtf8Character(hostName, pos)) {
            appendCharacter(*c, transliterator, dos);
        } else {
            dos.text += '_';
            dos.exact = false;
        }
    }
    for (char& ch : dos.text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch != '.' && !isDosBlank(byte) && !isShortNameByte(byte)) {
            ch = '_';
            dos.exact = false;
        }
    }
    return dos;
}

// Enough names to be worth a thread of their own.
constexpr std::size_t namesPiece = 4096;

}  // namespace

std::vector<DosText> dosTextsOf(const std::vector<std::string>& hostNames) {
    std::vector<DosText> dosTexts(hostNames.size());
    forEachPiece(hostNames.size(), namesPiece, [&](std::size_t begin, std::size_t end) {
        std::optional<Transliterator> transliterator;
        for (std::size_t i = begin; i < end; ++i) {
            dosTexts[i] = toDosText(hostNames[i], transliterator);
        }
    });
    return dosTexts;
}

}  // namespace fileopen
