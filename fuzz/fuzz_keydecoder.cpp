// The terminal key decoder: the input is a script of byte runs with the time that
// passed before each, and of polls. Every key is one byte other than NUL, or NUL
// and a scan code; it never yields more keys than bytes; and once the escape
// delay has passed after the last byte, everything pending is settled.
#include <cstdint>
#include <string>

#include "fuzztree.h"
#include "platform/console/keydecoder.h"

namespace fileopen::fuzz {
namespace {

using Milliseconds = KeyDecoder::Milliseconds;
constexpr Milliseconds escapeDelay{25};

void checkKey(const std::string& key) {
    const bool character = key.size() == 1 && key[0] != '\0';
    const bool extended = key.size() == 2 && key[0] == '\0' && key[1] != '\0';
    if (!character && !extended) {
        finding("a key is neither one character nor NUL and a scan code");
    }
}

// Polls until no key is waiting; the number of keys it took.
std::size_t drain(KeyDecoder& decoder, Milliseconds now, std::size_t limit) {
    std::size_t keys = 0;
    for (std::string key = decoder.next(now); !key.empty(); key = decoder.next(now)) {
        checkKey(key);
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
            const std::string key = decoder.next(now);
            if (!key.empty()) {
                checkKey(key);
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
    if (!decoder.next(now + escapeDelay).empty()) {
        finding("a key appeared after the decoder was drained");
    }
    return 0;
}
