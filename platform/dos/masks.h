// DOS wildcard masks ("*.*", "README?", "*.TXT") matched against 8.3 names.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/shortnames.h"

namespace fileopen {

// A mask brought into its fixed form: an 8-character name field and a 3-character
// extension field, "?" matching any character including the blank padding.
struct DosMask {
    std::string name;       // 8 characters
    std::string extension;  // 3 characters
};

// True when the text holds "*" or "?", so that it is a mask rather than a name.
constexpr bool hasWildcards(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

DosMask parseMask(std::string_view mask);
// dosName is NAME or NAME.EXT as a short name holds it.
bool matchesMask(const DosMask& mask, std::string_view dosName);
// The same for a DOS name in its fields.
bool matchesMask(const DosMask& mask, const DosFields& dosName);

}  // namespace fileopen
