#include "main/localetext.h"

#include <locale.h>

#include <cwchar>

#include "platform/utf8.h"

namespace fileopen {

std::optional<std::string> localeTextToUtf8(const std::string& text) {
    const locale_t userLocale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (userLocale == static_cast<locale_t>(nullptr)) {
        std::size_t pos = 0;
        while (pos < text.size()) {
            if (!nextUtf8Character(text, pos)) {
                return std::nullopt;
            }
        }
        return text;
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
