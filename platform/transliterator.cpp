/*
 * Converts one character at a time from UTF-8 to code page 437 with iconv, under a locale object
 * the class owns. The constructor acquires locale and converter, convert uses both, and the
 * destructor frees whichever was obtained.
 */
#include "platform/transliterator.h"

#include <array>

#include "platform/utf8.h"

namespace fileopen {

namespace {

// iconv_open's documented failure value.
iconv_t failedConverter() {
    return reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
}

locale_t namedLocale(const char* localeName) {
    const locale_t named = newlocale(LC_ALL_MASK, localeName, nullptr);
    return named != nullptr ? named : newlocale(LC_ALL_MASK, "C", nullptr);
}

}  // namespace

Transliterator::Transliterator(const char* localeName)
    : locale_(namedLocale(localeName)), converter_(iconv_open("CP437//TRANSLIT", "UTF-8")) {}

Transliterator::~Transliterator() {
    if (converter_ != failedConverter()) {
        iconv_close(converter_);
    }
    if (locale_ != nullptr) {
        freelocale(locale_);
    }
}

std::optional<std::string> Transliterator::convert(char32_t c) {
    if (converter_ == failedConverter() || locale_ == nullptr) {
        return std::nullopt;
    }
    std::string input = encodeUtf8(c);
    std::array<char, 32> output{};
    char* in = input.data();
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    // glibc takes the transliteration table from the calling thread's locale, so it is switched
    // around the iconv calls and put back before any return.
    const locale_t previous = uselocale(locale_);
    // Clears state an earlier failed call may have left.
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);
    const std::size_t done = iconv(converter_, &in, &inLeft, &out, &outLeft);
    uselocale(previous);
    if (done == static_cast<std::size_t>(-1) || inLeft != 0) {
        return std::nullopt;
    }
    return std::string(output.data(), out);
}

}  // namespace fileopen
