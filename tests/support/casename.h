// Names for the cases of a parameterised test, made from the text a row is
// about, so that "ctest -R" can pick one case by a name that stays the same
// from build to build.
#pragma once

#include <string>
#include <string_view>

namespace fileopen::test {

// The text as a test name: letters and digits as they are, blanks as "_", every
// other character as a word ("/A-D" is "slash_A_minus_D", "*.*" is
// "star_dot_star", the byte 0xE9 is "xE9"); "empty" for no text.
std::string caseName(std::string_view text);

}  // namespace fileopen::test
