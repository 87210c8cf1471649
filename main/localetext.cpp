#include "main/localetext.h"

#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "platform/utf8.h"

namespace fileopen {

namespace {

bool isUtf8(const std::string& text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (!nextUtf8Character(text, pos)) {
            return false;
        }
    }
    return true;
}

// The C and POSIX locales, which hold ASCII alone; the first of LC_ALL, LC_CTYPE
// and LANG that is set names the locale of the characters, as for setlocale.
bool isPlainCLocale() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* name = std::getenv(variable);
        if (name != nullptr && *name != '\0') {
            return std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
        }
    }
    return true;
}

}  // namespace

std::optional<std::string> localeTextToUtf8(const std::string& text) {
    // The C locale knows no character past ASCII, yet the text that reaches a
    // program there is UTF-8 nowadays, as most tools take it.
    if (isPlainCLocale()) {
        return isUtf8(text) ? std::optional<std::string>(text) : std::nullopt;
    }
    const locale_t userLocale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (userLocale == static_cast<locale_t>(nullptr)) {
        return isUtf8(text) ? std::optional<std::string>(text) : std::nullopt;
    }
    const locale_t previous = uselocale(userLocale);
    std::optional<std::string> utf8 = std::string();
    std::mbstate_t state{};
    for (std::size_t pos = 0; pos < text.size();) {
        wchar_t character = 0;
        const std::size_t length =
            std::mbrtowc(&character, text.data() + pos, text.size() - pos, &state);
        if (length == 0 || length > text.size() - pos) {
            utf8.reset();  // a NUL, or a sequence that is invalid or cut short
            break;
        }
        *utf8 += encodeUtf8(static_cast<char32_t>(character));
        pos += length;
    }
    uselocale(previous);
    freelocale(userLocale);
    return utf8;
}

}  // namespace fileopen
