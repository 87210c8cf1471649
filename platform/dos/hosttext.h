// Host names (UTF-8 bytes, not always valid) as code page 437 text in DOS upper
// case, the text short names are made from.
#pragma once

#include <string>
#include <vector>

namespace fileopen {

// A host name in upper-case code page 437, before any rule of the 8.3 form; exact
// when every character stands as itself (only its case changed). Every byte is a
// dot, a blank (see isDosBlank) or a byte a short name may hold; a character that
// is none of these becomes the letters it is transliterated to, or "_".
struct DosText {
    std::string text;
    bool exact = true;
};

// The DOS text of each name, result i for hostNames[i]; long lists are converted
// side by side.
std::vector<DosText> dosTextsOf(const std::vector<std::string>& hostNames);

}  // namespace fileopen
