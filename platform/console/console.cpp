#include "fileopen/console.h"

#include "fileopen/errors.h"
#include "platform/doserrors.h"

namespace fileopen {

void Console::setTextMode(int mode) {
    if (mode != 0) {
        throw FatalError(dosError::illegalFunctionCall);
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
