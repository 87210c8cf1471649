// DOS wildcard masks: each part of the mask fills a fixed field, "*" fills the rest
// of its field with "?", and a name matches when every position of both fields does.
#include "platform/dos/masks.h"

#include "platform/dos/dosupper.h"

namespace fileopen {
namespace {

constexpr std::size_t nameWidth = 8;
constexpr std::size_t extensionWidth = 3;

// One part of a mask in its field: "*" fills the rest with "?", characters beyond
// the width are dropped, blanks pad the rest.
std::string maskField(std::string_view part, std::size_t width) {
    std::string field;
    for (const char c : part) {
        if (c == '*') {
            field.resize(width, '?');
        }
        if (c == '*' || field.size() == width) {
            break;
        }
        field += c;
    }
    field.resize(width, ' ');
    return field;
}

}  // namespace

// The name part ends at the first dot, as DOS reads a mask; a mask without a dot
// matches every extension.
DosMask parseMask(std::string_view mask) {
    const std::string upper = toDosUpper(mask);
    const std::size_t dot = upper.find('.');
    if (dot == std::string::npos) {
        return {maskField(upper, nameWidth), maskField("*", extensionWidth)};
    }
    const std::string_view text = upper;
    return {maskField(text.substr(0, dot), nameWidth),
            maskField(text.substr(dot + 1), extensionWidth)};
}

bool matchesMask(const DosMask& mask, const DosFields& dosName) {
    for (std::size_t i = 0; i < nameWidth; ++i) {
        if (mask.name[i] != '?' && mask.name[i] != dosName[i]) {
            return false;
        }
    }
    for (std::size_t i = 0; i < extensionWidth; ++i) {
        if (mask.extension[i] != '?' && mask.extension[i] != dosName[nameWidth + i]) {
            return false;
        }
    }
    return true;
}

bool matchesMask(const DosMask& mask, std::string_view dosName) {
    return matchesMask(mask, dosFieldsOf(dosName));
}

}  // namespace fileopen
