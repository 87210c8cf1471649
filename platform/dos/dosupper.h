// DOS upper case over code page 437, the form in which names, masks and path
// components are compared.
#pragma once

#include <string>
#include <string_view>

namespace fileopen {

// Code page 437 text upper-cased as DOS upper-cases names: a-z and the accented small
// letters, to their capital where the code page has it (\x84 -> \x8E), else to the
// plain letter (\x85 -> A); every other byte unchanged.
char toDosUpper(char c);
std::string toDosUpper(std::string_view text);

// True for a small letter of code page 437: a-z, the accented letters toDosUpper
// changes, and the small letters that have neither a capital in the code page nor
// a plain letter to stand for them.
bool isDosSmallLetter(unsigned char byte);

}  // namespace fileopen
