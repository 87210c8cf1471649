// Turns the bytes a terminal sends for key presses into key strings: a character
// key gives its code page 437 byte, any other key NUL followed by its PC scan code.
// Mouse reports among them become mouse events (see mousedecoder.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "fileopen/console.h"
#include "platform/console/mousedecoder.h"

namespace fileopen {

// Fed the input bytes with their arrival times, yields one key or mouse event at
// a time. An Esc byte starts an escape sequence only if the next byte follows
// within the escape delay; on its own it is the Esc key. Sequences it does not
// know are swallowed whole, a garbled one up to its final byte, and a character
// that code page 437 lacks is dropped. A mouse report that is cut off or gives no
// event is swallowed whole.
class KeyDecoder {
  public:
    using Milliseconds = std::chrono::milliseconds;

    explicit KeyDecoder(Milliseconds escapeDelay) : escapeDelay_(escapeDelay) {}

    // Bytes that arrived at the given time (times never go backwards).
    void feed(std::string_view bytes, Milliseconds arrival);
    // The next key or mouse event; neither when nothing complete is waiting at
    // time `now`.
    InputEvent nextInput(Milliseconds now);
    // The next key, or "" when no complete key is waiting at time `now`; mouse
    // events before it are passed over.
    std::string nextKey(Milliseconds now);
    // When a pending Esc or a started escape sequence will be settled by the
    // escape delay running out; nothing when no such wait is pending.
    std::optional<Milliseconds> deadline() const;

  private:
    struct InputByte {
        std::uint8_t value;
        Milliseconds arrival;
    };
    // Input: the bytes give `input`, a mouse event or a key string ("" for a
    // sequence that names no key). Swallow: they give nothing. NeedMore: they may
    // still grow into a sequence.
    enum class Outcome { Input, Swallow, NeedMore };
    struct Decoded {
        Outcome outcome = Outcome::NeedMore;
        std::size_t length = 0;
        InputEvent input;  // for Input: a key string or a mouse event
    };
    // The bytes from the front that can form one escape sequence.
    struct SequenceRun {
        std::size_t length;
        bool closed;  // no more bytes can join it
    };

    Decoded decodeFront(Milliseconds now) const;
    Decoded decodeEscape(Milliseconds now) const;
    Decoded decodeAltCharacter(SequenceRun sequence) const;
    Decoded decodeControlSequence(SequenceRun sequence, bool csi) const;
    static Decoded finishedSequence(const std::string& parameters, char final, bool csi,
                                    std::size_t length);
    Decoded decodeX10Report(SequenceRun run) const;
    Decoded decodeCharacter() const;
    SequenceRun sequenceRun(Milliseconds now) const;
    // Takes this many bytes from the front.
    void consume(std::size_t length);

    std::deque<InputByte> pending_;
    // The bytes from the front that each arrived within the escape delay of the
    // one before: the longest run an escape sequence at the front can take. Kept
    // as bytes come and go, so that a long paste is not walked for every key.
    std::size_t run_ = 0;
    Milliseconds escapeDelay_;
    DoubleClickDetector doubleClicks_;
};

}  // namespace fileopen
