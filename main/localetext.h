// Text from the command line, in the character set of the user's locale, as UTF-8.
#pragma once

#include <optional>
#include <string>

namespace fileopen {

// Text in the locale's character set (LC_ALL, LC_CTYPE, LANG) as UTF-8; nothing when
// it is not valid there. In the C or POSIX locale, and where the locale is not
// available, the text is taken as UTF-8.
std::optional<std::string> localeTextToUtf8(const std::string& text);

}  // namespace fileopen
