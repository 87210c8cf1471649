#include "fileopen/console.h"

#include "platform/errortrap.h"

namespace fileopen {

void Console::setTextMode(int mode) {
    if (mode != 0) {
        errorTrap(dosError::illegalFunctionCall);
        return;
    }
    // Selecting the mode starts a fresh screen: blank, text 7 on background 0,
    // cursor at the top left.
    screen_ = TextScreen();
}

std::string Console::pollKey() {
    show(screen_);
    return nextKey();
}

InputEvent Console::pollInput() {
    show(screen_);
    return nextInput();
}

void Console::beep() {
    show(screen_);
    ring();
}

}  // namespace fileopen
