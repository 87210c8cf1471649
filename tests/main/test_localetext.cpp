// Command-line text in the locale's character set, converted to UTF-8.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "main/localesetting.h"
#include "main/localetext.h"

namespace fileopen::test {
namespace {

const std::string oeffnen =
    "\xC3\x96"
    "ffnen";

TEST(LocaleText, TextIsTakenAsTheLocalesCharactersAndRefusedWhereItIsNoneOfThem) {
    struct Row {
        const char* locale;
        std::string text;
        std::optional<std::string> utf8;
    };
    const std::vector<Row> rows = {
        {"C.UTF-8", "Plain", "Plain"},
        {"C.UTF-8", oeffnen, oeffnen},
        {"C.UTF-8", "", ""},
        {"C.UTF-8", "\xFF", std::nullopt},
        {"C.UTF-8", "ab\xC3", std::nullopt},  // a sequence cut short
        {"C.UTF-8", std::string("a\0b", 3), std::nullopt},
        {"C", "Plain", "Plain"},
        // The C and POSIX locales hold ASCII alone: text that is valid UTF-8 is
        // taken as such, as most tools take it there.
        {"C", oeffnen, oeffnen},
        {"POSIX", oeffnen, oeffnen},
        {"C", "\xFF", std::nullopt},
        {"C", "ab\xC3", std::nullopt},
        {"POSIX",
         "\xD6"
         "ffnen",
         std::nullopt},  // Latin-1 is no UTF-8
        // A locale the machine does not have: the text is taken as UTF-8.
        {"xx_XX.NOSUCHSET", oeffnen, oeffnen},
        {"xx_XX.NOSUCHSET", "\xFF", std::nullopt},
        {"xx_XX.NOSUCHSET", "ab\xC3", std::nullopt},
    };
    for (const Row& row : rows) {
        const LocaleSetting locale(row.locale);
        EXPECT_EQ(localeTextToUtf8(row.text), row.utf8) << row.locale << " [" << row.text << "]";
    }
}

}  // namespace
}  // namespace fileopen::test
