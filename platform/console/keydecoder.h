// Turns the bytes a terminal sends for key presses into key strings: a character
// key gives its code page 437 byte, any other key NUL followed by its PC scan code.
// Mouse reports become mouse events.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "fileopen/console.h"

namespace fileopen {

// Fed the input bytes with their arrival times, yields one key or mouse event at
// a time. An Esc byte starts an escape sequence only if the next byte follows
// within the escape delay; on its own it is the Esc key. Sequences it does not
// know are swallowed whole, and a character that code page 437 lacks is dropped.
// Mouse reports come in the SGR form (CSI < code ; column ; row M, or m for a
// release) and the X10 form (CSI M and three bytes, each 32 more than its value);
// a report that is cut off or malformed, and one of motion or of a button beyond
// the wheel, is swallowed whole.
class KeyDecoder {
  public:
    using Milliseconds = std::chrono::milliseconds;

    // Two presses of a button on one cell within this time make a double click.
    static constexpr Milliseconds doubleClickInterval{400};

    explicit KeyDecoder(Milliseconds escapeDelay) : escapeDelay_(escapeDelay) {}

    // Bytes that arrived at the given time (times never go backwards).
    void feed(std::string_view bytes, Milliseconds arrival);
    // The next key or mouse event; neither when nothing complete is waiting at
    // time `now`.
    InputEvent nextInput(Milliseconds now);
    // The next key, or "" when no complete key is waiting at time `now`; mouse
    // events before it are passed over.
    std::string next(Milliseconds now);
    // When a pending Esc or a started escape sequence will be settled by the
    // escape delay running out; nothing when no such wait is pending.
    std::optional<Milliseconds> deadline() const;

  private:
    struct InputByte {
        std::uint8_t value;
        Milliseconds arrival;
    };
    enum class Outcome { Key, Swallow, NeedMore };
    struct Decoded {
        Outcome outcome = Outcome::NeedMore;
        std::size_t length = 0;
        InputEvent input;  // for Key: a key string or a mouse event
    };
    // The last button press, to tell a double click.
    struct Press {
        MouseEvent event;
        Milliseconds arrival;
    };

    Decoded decodeFront(Milliseconds now) const;
    Decoded decodeEscape(Milliseconds now) const;
    Decoded decodeX10Report(std::size_t run, bool closed) const;
    Decoded decodeCharacter() const;
    std::size_t sequenceRun(Milliseconds now, bool& closed) const;
    MouseEvent countClick(MouseEvent event, Milliseconds arrival);

    std::deque<InputByte> pending_;
    Milliseconds escapeDelay_;
    std::optional<Press> lastPress_;
};

}  // namespace fileopen
