// The terminal key decoder: the input is a script of byte runs with the time that
// passed before each, and of polls. Every key is one byte other than NUL, or NUL
// and a scan code; every mouse event names a cell from 1,1; it never yields more
// keys and mouse events than bytes; and once the escape delay has passed after
// the last byte, everything pending is settled.
#include <cstdint>
#include <string>

#include "fuzztree.h"
#include "platform/console/keydecoder.h"

namespace fileopen::fuzz {
namespace {

using Milliseconds = KeyDecoder::Milliseconds;
constexpr Milliseconds escapeDelay{25};

void checkInput(const InputEvent& input) {
    if (input.mouse) {
        if (!input.key.empty() || input.mouse->row < 1 || input.mouse->column < 1) {
            finding("a mouse event with a key or off the cells");
        }
        return;
    }
    const std::string& key = input.key;
    const bool character = key.size() == 1 && key[0] != '\0';
    const bool extended = key.size() == 2 && key[0] == '\0' && key[1] != '\0';
    if (!character && !extended) {
        finding("a key is neither one character nor NUL and a scan code");
    }
}

// Polls until nothing is waiting; the number of keys and mouse events it took.
std::size_t drain(KeyDecoder& decoder, Milliseconds now, std::size_t limit) {
    std::size_t keys = 0;
    for (InputEvent input = decoder.nextInput(now); !input.empty();
         input = decoder.nextInput(now)) {
        checkInput(input);
        if (++keys > limit) {
            finding("more keys than bytes");
        }
    }
    return keys;
}

}  // namespace
}  // namespace fileopen::fuzz

// Script: a byte T, then a byte N; T & 0x3F milliseconds pass (T >= 0xC0 adds
// 100 ms more); the low four bits of N give how many input bytes follow; when
// N's bit 4 is set, the decoder is polled once, when bit 5 is set, drained.
// NOLINTNEXTLINE(readability-identifier-naming): the name libFuzzer calls
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace fileopen;
    using namespace fileopen::fuzz;
    KeyDecoder decoder(escapeDelay);
    Milliseconds now{0};
    std::size_t fed = 0;
    std::size_t keys = 0;
    std::size_t i = 0;
    while (i + 2 <= size) {
        const std::uint8_t wait = data[i];
        const std::uint8_t control = data[i + 1];
        i += 2;
        now += Milliseconds((wait & 0x3F) + (wait >= 0xC0 ? 100 : 0));
        const std::size_t count = std::min<std::size_t>(control & 0x0F, size - i);
        decoder.feed(std::string(reinterpret_cast<const char*>(data + i), count), now);
        fed += count;
        i += count;
        if ((control & 0x10) != 0) {
            const InputEvent input = decoder.nextInput(now);
            if (!input.empty()) {
                checkInput(input);
                ++keys;
            }
        }
        if ((control & 0x20) != 0) {
            keys += drain(decoder, now, fed - keys);
        }
        if (keys > fed) {
            finding("more keys than bytes");
        }
    }
    now += escapeDelay + Milliseconds(1);
    keys += drain(decoder, now, fed - keys);
    if (decoder.deadline()) {
        finding("a wait is still pending after the escape delay has passed");
    }
    if (!decoder.nextInput(now + escapeDelay).empty()) {
        finding("a key appeared after the decoder was drained");
    }
    return 0;
}
