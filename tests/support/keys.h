// Key strings as pollKey returns them.
#pragma once

#include <string>

namespace fileopen::test::keys {

inline std::string extended(int scanCode) {
    return std::string(1, '\0') + static_cast<char>(scanCode);
}

inline const std::string enter = "\r";
inline const std::string esc = "\x1b";
inline const std::string tab = "\t";
inline const std::string backspace = "\b";
inline const std::string shiftTab = extended(15);
inline const std::string up = extended(72);
inline const std::string down = extended(80);
inline const std::string left = extended(75);
inline const std::string right = extended(77);
inline const std::string home = extended(71);
inline const std::string end = extended(79);
inline const std::string pageUp = extended(73);
inline const std::string pageDown = extended(81);
inline const std::string none;

}  // namespace fileopen::test::keys
