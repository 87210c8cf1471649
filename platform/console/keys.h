// Key strings as a console's pollKey gives them: a character key is its code page
// 437 byte, any other key NUL followed by its PC scan code.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "fileopen/console.h"

namespace fileopen::keys {

// PC scan codes of the keys without modifiers.
namespace scanCode {
constexpr int ctrlAt = 3;
constexpr int shiftTab = 15;
constexpr int f1 = 59;
constexpr int home = 71;
constexpr int up = 72;
constexpr int pageUp = 73;
constexpr int left = 75;
constexpr int right = 77;
constexpr int end = 79;
constexpr int down = 80;
constexpr int pageDown = 81;
constexpr int insert = 82;
constexpr int del = 83;
}  // namespace scanCode

inline std::string extended(int scanCode) {
    return std::string(1, '\0') + static_cast<char>(scanCode);
}

inline const std::string enter = "\r";
inline const std::string esc = "\x1b";
inline const std::string tab = "\t";
inline const std::string backspace = "\b";
inline const std::string shiftTab = extended(scanCode::shiftTab);
inline const std::string home = extended(scanCode::home);
inline const std::string up = extended(scanCode::up);
inline const std::string pageUp = extended(scanCode::pageUp);
inline const std::string left = extended(scanCode::left);
inline const std::string right = extended(scanCode::right);
inline const std::string end = extended(scanCode::end);
inline const std::string down = extended(scanCode::down);
inline const std::string pageDown = extended(scanCode::pageDown);
inline const std::string none;  // no key waiting

// The key string of the first input from `nextInput` that is not a mouse event:
// the keys alone, the mouse events before them passed over.
inline std::string firstKey(const std::function<InputEvent()>& nextInput) {
    for (;;) {
        InputEvent input = nextInput();
        if (!input.mouse) {
            return std::move(input.key);
        }
    }
}

}  // namespace fileopen::keys
