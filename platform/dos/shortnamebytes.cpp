#include "platform/dos/shortnamebytes.h"

#include <string_view>

#include "platform/dos/dosupper.h"

namespace fileopen {

namespace {

// Characters a long name may hold but a short name may not.
constexpr std::string_view forbiddenCharacters = "\"*+,/:;<=>?[\\]|'";

constexpr unsigned char blankByte = 0x20;
constexpr unsigned char deleteByte = 0x7F;
constexpr unsigned char noBreakSpaceByte = 0xFF;

}  // namespace

bool isDosBlank(unsigned char byte) {
    return byte == blankByte || byte == noBreakSpaceByte;
}

bool isShortNameByte(unsigned char byte) {
    if (byte < blankByte || byte == deleteByte || byte == '.' || isDosBlank(byte) ||
        isDosSmallLetter(byte)) {
        return false;
    }
    return forbiddenCharacters.find(static_cast<char>(byte)) == std::string_view::npos;
}

}  // namespace fileopen
