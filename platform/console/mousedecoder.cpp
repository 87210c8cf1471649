#include "platform/console/mousedecoder.h"

#include <array>

namespace fileopen {

namespace {

// What a mouse report's code says: bits 0-1 the button (3: released, in the X10
// form), 4, 8 and 16 the modifiers (not used), 32 motion, 64 the wheel, 128 the
// buttons beyond it. Nothing for motion and for those buttons.
std::optional<MouseEvent::Button> reportedButton(int code) {
    constexpr int buttonBits = 3;
    constexpr int motionBit = 32;
    constexpr int wheelBit = 64;
    constexpr int extraButtonBit = 128;
    if ((code & (motionBit | extraButtonBit)) != 0) {
        return std::nullopt;
    }
    const int button = code & buttonBits;
    if ((code & wheelBit) != 0) {
        if (button > 1) {
            return std::nullopt;  // the wheel tilted sideways
        }
        return button == 0 ? MouseEvent::Button::WheelUp : MouseEvent::Button::WheelDown;
    }
    constexpr std::array<MouseEvent::Button, 4> buttons{
        MouseEvent::Button::Left, MouseEvent::Button::Middle, MouseEvent::Button::Right,
        MouseEvent::Button::Unknown};
    return buttons[static_cast<std::size_t>(button)];
}

bool isWheel(MouseEvent::Button button) {
    return button == MouseEvent::Button::WheelUp || button == MouseEvent::Button::WheelDown;
}

}  // namespace

// Code, column and row are each decimal digits.
std::optional<MouseEvent> sgrMouseEvent(std::string_view parameters, char final) {
    constexpr int largest = 9999;
    std::array<int, 3> values{};
    std::size_t field = 0;
    std::size_t digits = 0;
    for (const char character : parameters) {
        if (character == ';' && digits > 0 && field + 1 < values.size()) {
            ++field;
            digits = 0;
        } else if (character >= '0' && character <= '9' && values[field] <= largest / 10) {
            values[field] = values[field] * 10 + (character - '0');
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    const auto button = reportedButton(values[0]);
    if (digits == 0 || field != 2 || values[1] == 0 || values[2] == 0 || !button ||
        *button == MouseEvent::Button::Unknown || (final != 'M' && final != 'm')) {
        return std::nullopt;
    }
    MouseEvent event;
    event.button = *button;
    event.pressed = final == 'M';
    event.column = values[1];
    event.row = values[2];
    return event;
}

// The form names no button on a release, so a release is of Button::Unknown.
std::optional<MouseEvent> x10MouseEvent(std::uint8_t code, std::uint8_t column, std::uint8_t row) {
    constexpr int offset = 32;
    const int codeValue = code - offset;
    const int columnValue = column - offset;
    const int rowValue = row - offset;
    const auto button = codeValue >= 0 ? reportedButton(codeValue) : std::nullopt;
    if (columnValue < 1 || rowValue < 1 || !button) {
        return std::nullopt;
    }
    MouseEvent event;
    event.button = *button;
    event.pressed = *button != MouseEvent::Button::Unknown;
    event.column = columnValue;
    event.row = rowValue;
    return event;
}

// A button press is a double click when the press before it, not itself a double
// click, was of the same button on the same cell, at most doubleClickInterval ago.
MouseEvent DoubleClickDetector::mark(MouseEvent event, Milliseconds arrival) {
    if (!event.pressed || isWheel(event.button)) {
        return event;
    }
    event.doubleClick =
        lastPress_ && !lastPress_->event.doubleClick && lastPress_->event.button == event.button &&
        lastPress_->event.row == event.row && lastPress_->event.column == event.column &&
        arrival - lastPress_->arrival <= doubleClickInterval;
    lastPress_ = Press{event, arrival};
    return event;
}

}  // namespace fileopen
