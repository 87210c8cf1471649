// Text in the character set of the user's locale (a host name, as the file
// system holds it) as code page 437 for the screen, one cell a byte.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fileopen {

// The character set of the locale in force for characters (LC_CTYPE), as the C
// library names it: "UTF-8", "ISO-8859-1", "ANSI_X3.4-1968" in the C locale.
std::string localeCodeSet();

// The text, in the character set `codeSet`, as code page 437, the cells of each
// character apart, so that a cut can keep or leave out a look-alike whole: each
// character as itself where the code page has it, else as its transliteration
// ("l" for "ł", "EUR" for the euro sign) or "?" (a character of another script,
// a double-width one); a combining accent adds nothing to the letter before it
// and has no entry. A control character and a byte that is no character of the
// set become "?", so that the cells are printable bytes only. ASCII (the C and
// POSIX locales) is taken as UTF-8, as most names are written nowadays.
std::vector<std::string> localeCharactersToCp437(std::string_view text, const std::string& codeSet);

}  // namespace fileopen
