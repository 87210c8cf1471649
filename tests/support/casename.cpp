/*
 * Turns free text into a name made of letters, digits and underscores only. caseName() walks the
 * bytes once, copies letters and digits, and takes a word from wordFor() for the others, while a
 * flag carried between steps decides where an underscore goes. Different texts can share a name:
 * one blank or two between "a" and "b" both give "a_b".
 */
#include "support/casename.h"

#include <array>
#include <utility>

namespace fileopen::test {
namespace {

// The ASCII ranges are spelled out so that the answer does not vary with the locale; bytes from
// 0x80 up are not letters here.
bool isLetterOrDigit(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The word for a character that cannot stand in a test name.
std::string wordFor(unsigned char c) {
    // The size must match the rows: a spare slot would hold a zero character with a null word, and
    // byte 0 would match it.
    static constexpr std::array<std::pair<char, const char*>, 26> words{{
        {' ', "blank"},    {'\t', "tab"},     {'/', "slash"},      {'\\', "backslash"},
        {'-', "minus"},    {':', "colon"},    {'*', "star"},       {'?', "qmark"},
        {'.', "dot"},      {'~', "tilde"},    {'_', "underscore"}, {'!', "bang"},
        {'$', "dollar"},   {'+', "plus"},     {'\'', "quote"},     {'"', "dquote"},
        {'[', "lbracket"}, {']', "rbracket"}, {';', "semicolon"},  {'=', "equals"},
        {',', "comma"},    {'<', "lt"},       {'>', "gt"},         {'|', "bar"},
        {'(', "lparen"},   {')', "rparen"},
    }};
    for (const auto& [character, word] : words) {
        if (static_cast<unsigned char>(character) == c) {
            return word;
        }
    }
    // There are always two digits, so byte 7 becomes "x07".
    static constexpr std::string_view hex = "0123456789ABCDEF";
    return std::string{'x', hex[c >> 4U], hex[c & 0xFU]};
}

}  // namespace

std::string caseName(std::string_view text) {
    if (text.empty()) {
        return "empty";
    }
    // Blanks between other characters only separate; leading and trailing ones are named.
    const std::size_t first = text.find_first_not_of(' ');
    // Both positions are npos when the text is all blanks, and each blank is then named: two give
    // "blank_blank".
    const std::size_t last = text.find_last_not_of(' ');
    std::string name;
    bool apart = false;  // the next letter or digit starts a new part
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (isLetterOrDigit(c)) {
            if (apart) {
                name += '_';
            }
            name += text[i];
            apart = false;
        } else if (c == ' ' && first != std::string_view::npos && i > first && i < last) {
            apart = !name.empty();
        } else {
            // A word brings its own underscore and ignores the flag, so "a -" gives "a_minus" with
            // a single one.
            name += (name.empty() ? "" : "_") + wordFor(c);
            apart = true;
        }
    }
    return name;
}

}  // namespace fileopen::test
