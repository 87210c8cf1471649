// ASCII letters, digits and blanks as DOS text, command lines and key strings use
// them: only a-z and A-Z have a case here; every other byte stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace fileopen {

constexpr bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A blank or a tab, which separate the words of a command line.
constexpr bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Bytes a to z upper-cased, every other byte kept.
constexpr char upperCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string upperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        c = upperCase(c);
    }
    return upper;
}

// The text without leading and trailing blanks and tabs.
constexpr std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The text without trailing blanks (tabs kept).
inline std::string withoutTrailingBlanks(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(0, last == std::string_view::npos ? 0 : last + 1));
}

}  // namespace fileopen
