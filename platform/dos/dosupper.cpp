#include "platform/dos/dosupper.h"

#include "platform/ascii.h"

namespace fileopen {

namespace {

// The upper case of a code page 437 byte above 0x7F; 0 where it is the byte itself.
constexpr unsigned char upperOfHighByte(unsigned char byte) {
    switch (byte) {
        case 0x81:
            return 0x9A;
        case 0x82:
            return 0x90;
        case 0x83:
        case 0x85:
        case 0xA0:
            return 'A';
        case 0x84:
            return 0x8E;
        case 0x86:
            return 0x8F;
        case 0x87:
            return 0x80;
        case 0x88:
        case 0x89:
        case 0x8A:
            return 'E';
        case 0x8B:
        case 0x8C:
        case 0x8D:
        case 0xA1:
            return 'I';
        case 0x91:
            return 0x92;
        case 0x93:
        case 0x95:
        case 0xA2:
            return 'O';
        case 0x94:
            return 0x99;
        case 0x96:
        case 0x97:
        case 0xA3:
            return 'U';
        case 0x98:
            return 'Y';
        case 0xA4:
            return 0xA5;
        case 0xE5:
            return 0xE4;
        case 0xED:
            return 0xE8;
        default:
            return 0;
    }
}

// Small letters of code page 437 whose capital it lacks and that have no plain
// letter to stand for them: upper-casing keeps them, and no short name holds them.
constexpr bool isUncasedSmallLetter(unsigned char byte) {
    switch (byte) {
        case 0x9F:
        case 0xE0:
        case 0xE3:
        case 0xE6:
        case 0xE7:
        case 0xEB:
        case 0xEE:
            return true;
        default:
            return false;
    }
}

}  // namespace

char toDosUpper(char c) {
    const unsigned char upper = upperOfHighByte(static_cast<unsigned char>(c));
    return upper == 0 ? upperCase(c) : static_cast<char>(upper);
}

std::string toDosUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        c = toDosUpper(c);
    }
    return upper;
}

bool isDosSmallLetter(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') || upperOfHighByte(byte) != 0 || isUncasedSmallLetter(byte);
}

}  // namespace fileopen
