// Turns the bytes a terminal sends for key presses into key strings: a character
// key gives its code page 437 byte, any other key NUL followed by its PC scan code.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace fileopen {

// Fed the input bytes with their arrival times, yields one key at a time. An Esc
// byte starts an escape sequence only if the next byte follows within the escape
// delay; on its own it is the Esc key. Sequences it does not know are swallowed
// whole, and a character that code page 437 lacks is dropped.
class KeyDecoder {
  public:
    using Milliseconds = std::chrono::milliseconds;

    explicit KeyDecoder(Milliseconds escapeDelay) : escapeDelay_(escapeDelay) {}

    // Bytes that arrived at the given time (times never go backwards).
    void feed(std::string_view bytes, Milliseconds arrival);
    // The next key, or "" when no complete key is waiting at time `now`.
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
        std::string key;
    };

    Decoded decodeFront(Milliseconds now) const;
    Decoded decodeEscape(Milliseconds now) const;
    Decoded decodeCharacter() const;
    std::size_t sequenceRun(Milliseconds now, bool& closed) const;

    std::deque<InputByte> pending_;
    Milliseconds escapeDelay_;
};

}  // namespace fileopen
