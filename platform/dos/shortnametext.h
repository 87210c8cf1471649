// The text short names are made from: host names (UTF-8 bytes, not always valid)
// as code page 437 text in DOS upper case. shortnames makes the 8.3 names from it;
// shortnamebytes tells which bytes they may hold.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace fileopen {

// Turns host names into DOS text: upper-case code page 437, before any rule of the
// 8.3 form. Every byte of the text is a dot, a blank (see isDosBlank) or a byte a
// short name may hold; a character that is none of these becomes the letters it is
// transliterated to, or "_". One converter serves one thread.
class HostTextConverter {
  public:
    HostTextConverter();
    HostTextConverter(const HostTextConverter&) = delete;
    HostTextConverter& operator=(const HostTextConverter&) = delete;
    ~HostTextConverter();

    // The DOS text of the name into `text`; true when it is exact, every character
    // standing as itself (only its case changed).
    bool convert(std::string_view hostName, std::string& text);

  private:
    struct Transliteration;
    std::unique_ptr<Transliteration> transliteration_;
};

}  // namespace fileopen
