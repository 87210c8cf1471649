// Short (8.3) names for host directory entries, generated the way a VFAT file system
// makes them for long names: a name that already is a valid short name keeps it,
// every other name gets a basis name and the lowest free numeric tail "~n".
#include "platform/dos/shortnames.h"

#include <iconv.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "fileopen/cp437.h"
#include "platform/utf8.h"
#include "platform/dos/parallel.h"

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

// Characters a long name may hold but a short name may not; they become "_".
constexpr std::string_view forbiddenCharacters = "\"*+,/:;<=>?[\\]|'";

constexpr std::array<std::string_view, 12> deviceNames = {
    "CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "LPT4"};

constexpr std::size_t nameWidth = 8;
constexpr std::size_t extensionWidth = 3;
constexpr unsigned char blankByte = 0x20;
constexpr unsigned char noBreakSpaceByte = 0xFF;

// The upper case of a code page 437 byte (see toDosUpper); 0 where it is the byte itself.
constexpr unsigned char upperOfHighByte(unsigned char byte) {
    switch (byte) {
        case 0x81:
            return 0x9A;
        case 0x82:
            return 0x90;
        case 0x83:
        case 0x85:
        case 0xA0:
            return 'A';
        case 0x84:
            return 0x8E;
        case 0x86:
            return 0x8F;
        case 0x87:
            return 0x80;
        case 0x88:
        case 0x89:
        case 0x8A:
            return 'E';
        case 0x8B:
        case 0x8C:
        case 0x8D:
        case 0xA1:
            return 'I';
        case 0x91:
            return 0x92;
        case 0x93:
        case 0x95:
        case 0xA2:
            return 'O';
        case 0x94:
            return 0x99;
        case 0x96:
        case 0x97:
        case 0xA3:
            return 'U';
        case 0x98:
            return 'Y';
        case 0xA4:
            return 0xA5;
        case 0xE5:
            return 0xE4;
        case 0xED:
            return 0xE8;
        default:
            return 0;
    }
}

// Small letters of code page 437 whose capital it lacks and that have no plain
// letter to stand for them: upper-casing turns them into impossible characters.
constexpr bool isUncasedSmallLetter(unsigned char byte) {
    switch (byte) {
        case 0x9F:
        case 0xE0:
        case 0xE3:
        case 0xE6:
        case 0xE7:
        case 0xEB:
        case 0xEE:
            return true;
        default:
            return false;
    }
}

bool isBlank(unsigned char byte) {
    return byte == blankByte || byte == noBreakSpaceByte;
}

// A byte that may stand in a short name's name or extension (the dot excluded).
bool isShortNameByte(unsigned char byte) {
    if (byte < blankByte || byte == 0x7F || byte == '.' || isBlank(byte)) {
        return false;
    }
    if (byte < 0x80) {
        return (byte < 'a' || byte > 'z') &&
               forbiddenCharacters.find(static_cast<char>(byte)) == std::string_view::npos;
    }
    return upperOfHighByte(byte) == 0 && !isUncasedSmallLetter(byte);
}

bool isDeviceName(std::string_view name) {
    return std::find(deviceNames.begin(), deviceNames.end(), name) != deviceNames.end();
}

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

// One character of a host name starting at text[pos], pos moved past it; nullopt (one
// byte consumed) for a byte that starts no valid UTF-8 character.
std::optional<char32_t> nextCharacter(std::string_view text, std::size_t& pos) {
    const int length = utf8SequenceLength(static_cast<std::uint8_t>(text[pos]));
    if (length > 0 && pos + length <= text.size()) {
        if (const auto c = decodeUtf8(text.substr(pos, length))) {
            pos += length;
            return c;
        }
    }
    ++pos;
    return std::nullopt;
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

// A host name in upper-case code page 437, before any rule of the 8.3 form; exact
// when every character stands as itself (only its case changed).
struct DosText {
    std::string text;
    bool exact = true;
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
        if (const auto c = nextCharacter(hostName, pos)) {
            appendCharacter(*c, transliterator, dos);
        } else {
            dos.text += '_';
            dos.exact = false;
        }
    }
    for (char& ch : dos.text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch != '.' && !isBlank(byte) && !isShortNameByte(byte)) {
            ch = '_';
            dos.exact = false;
        }
    }
    return dos;
}

// The basis of a name that needs a numeric tail: blanks and leading dots removed,
// inner dots removed, up to 8 name and 3 extension characters.
struct Basis {
    std::string name;
    std::string extension;
};

Basis basisOf(const std::string& dosText) {
    std::string text;
    for (const char ch : dosText) {
        if (!isBlank(static_cast<unsigned char>(ch)) && (ch != '.' || !text.empty())) {
            text += ch;
        }
    }
    Basis basis;
    const std::size_t lastDot = text.rfind('.');
    const std::string_view namePart = std::string_view(text).substr(0, lastDot);
    for (const char ch : namePart) {
        if (ch != '.' && basis.name.size() < nameWidth) {
            basis.name += ch;
        }
    }
    if (lastDot != std::string::npos) {
        basis.extension = text.substr(lastDot + 1, extensionWidth);
    }
    if (basis.name.empty()) {
        basis.name = "_";
    }
    return basis;
}

// Hands out the lowest free numeric tail. Tails of k digits keep the first 7-k
// characters of the basis, so all bases sharing those characters (and the
// extension) share one counter, which only moves forward past names already taken.
// A tail name can only meet a name kept as it was: two tail names are never equal,
// since a tail name tells its prefix, digit count, tail and extension.
class TailGenerator {
  public:
    explicit TailGenerator(const std::unordered_set<std::string_view>& kept) : kept_(kept) {}

    std::string next(const Basis& basis) {
        int first = 1;
        for (std::size_t digits = 1; digits < nameWidth; ++digits) {
            const int last = first * 10 - 1;
            const std::string prefix = basis.name.substr(0, nameWidth - 1 - digits);
            const std::string key =
                prefix + '\0' + basis.extension + '\0' + static_cast<char>('0' + digits);
            int& tail = nextTail_.try_emplace(key, first).first->second;
            for (; tail <= last; ++tail) {
                std::string candidate = prefix + '~' + std::to_string(tail);
                if (!basis.extension.empty()) {
                    candidate += '.' + basis.extension;
                }
                if (kept_.count(candidate) == 0) {
                    ++tail;
                    return candidate;
                }
            }
            first *= 10;
        }
        throw std::length_error("no numeric tail is left for the short name of " + basis.name);
    }

  private:
    const std::unordered_set<std::string_view>& kept_;
    std::unordered_map<std::string, int> nextTail_;
};

// Enough names to be worth a thread of their own.
constexpr std::size_t namesPiece = 4096;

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

}  // namespace

char toDosUpper(char c) {
    if (c >= 'a' && c <= 'z') {
        return static_cast<char>(c - 'a' + 'A');
    }
    const unsigned char upper = upperOfHighByte(static_cast<unsigned char>(c));
    return upper == 0 ? c : static_cast<char>(upper);
}

std::string toDosUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        c = toDosUpper(c);
    }
    return upper;
}

bool isValidShortName(const std::string& name) {
    const std::size_t dot = name.find('.');
    const std::string_view base = std::string_view(name).substr(0, dot);
    const std::string_view extension =
        dot == std::string::npos ? std::string_view() : std::string_view(name).substr(dot + 1);
    if (base.empty() || base.size() > nameWidth || extension.size() > extensionWidth ||
        (dot != std::string::npos && extension.empty())) {
        return false;
    }
    const auto allowed = [](char c) { return isShortNameByte(static_cast<unsigned char>(c)); };
    return std::all_of(base.begin(), base.end(), allowed) &&
           std::all_of(extension.begin(), extension.end(), allowed) && !isDeviceName(base);
}

std::vector<std::string> assignShortNames(const std::vector<std::string>& hostNames) {
    std::vector<std::size_t> order(hostNames.size());
    std::iota(order.begin(), order.end(), 0);
    if (!std::is_sorted(hostNames.begin(), hostNames.end())) {
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return hostNames[a] < hostNames[b]; });
    }
    const std::vector<DosText> dosTexts = dosTextsOf(hostNames);

    // Names that are valid short names keep them, the first in byte order of the
    // host names where several would give the same one.
    std::vector<std::string> names(hostNames.size());
    std::unordered_set<std::string_view> kept;
    kept.reserve(hostNames.size());
    for (const std::size_t i : order) {
        const DosText& dos = dosTexts[i];
        if (dos.exact && isValidShortName(dos.text) && kept.count(dos.text) == 0) {
            names[i] = dos.text;
            kept.insert(names[i]);
        }
    }
    TailGenerator tails(kept);
    for (const std::size_t i : order) {
        if (names[i].empty()) {
            names[i] = tails.next(basisOf(dosTexts[i].text));
        }
    }
    return names;
}

}  // namespace fileopen
