// The C library's transliteration of single characters into code page 437: the
// letters, quotes and signs the code page lacks as those it has ("EUR" for the
// euro sign, "fi" for the ligature), under one fixed locale so that the result
// does not depend on the user's.
#pragma once

#include <iconv.h>
#include <locale.h>

#include <optional>
#include <string>

namespace fileopen {

class Transliterator {
  public:
    // Under the locale of that name (its transliteration table), or under "C"
    // where there is none of that name.
    explicit Transliterator(const char* localeName = "C");
    Transliterator(const Transliterator&) = delete;
    Transliterator& operator=(const Transliterator&) = delete;
    ~Transliterator();

    // The code page 437 bytes for one character ("?" where the table has none);
    // nothing when the conversion cannot be made at all.
    std::optional<std::string> convert(char32_t c);

  private:
    locale_t locale_;
    iconv_t converter_;
};

}  // namespace fileopen
