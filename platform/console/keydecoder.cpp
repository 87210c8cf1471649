#include "platform/console/keydecoder.h"

#include <array>
#include <utility>
#include <vector>

#include "fileopen/cp437.h"
#include "platform/console/keys.h"
#include "platform/utf8.h"

namespace fileopen {

namespace {

constexpr std::uint8_t escapeByte = 0x1B;
constexpr std::uint8_t deleteByte = 0x7F;

enum class Modifier { None, Shift, Ctrl, Alt };

// PC scan codes of a key alone and with Shift, Ctrl and Alt.
struct ScanCodes {
    int plain;
    int shift;
    int ctrl;
    int alt;
};

// The editing keys, then Function: any of the twelve function keys.
enum class KeyId { Home, Up, PageUp, Left, Right, End, Down, PageDown, Insert, Delete, Function };

// The editing keys in KeyId order; Shift does not change an editing key's code.
constexpr std::array<ScanCodes, 10> editingKeys{{
    {keys::scanCode::home, keys::scanCode::home, 119, 151},
    {keys::scanCode::up, keys::scanCode::up, 141, 152},
    {keys::scanCode::pageUp, keys::scanCode::pageUp, 132, 153},
    {keys::scanCode::left, keys::scanCode::left, 115, 155},
    {keys::scanCode::right, keys::scanCode::right, 116, 157},
    {keys::scanCode::end, keys::scanCode::end, 117, 159},
    {keys::scanCode::down, keys::scanCode::down, 145, 160},
    {keys::scanCode::pageDown, keys::scanCode::pageDown, 118, 161},
    {keys::scanCode::insert, keys::scanCode::insert, 146, 162},
    {keys::scanCode::del, keys::scanCode::del, 147, 163},
}};

// The codes of F1-F10 follow one another, one run for each modifier; F11 and F12,
// which came later, have runs of their own.
constexpr int lastOfTenFunctionKeys = 10;

ScanCodes functionKeyCodes(int number) {
    if (number <= lastOfTenFunctionKeys) {
        const int offset = number - 1;
        return {keys::scanCode::f1 + offset, 84 + offset, 94 + offset, 104 + offset};
    }
    const int offset = number - lastOfTenFunctionKeys - 1;
    return {133 + offset, 135 + offset, 137 + offset, 139 + offset};
}

// An editing key, or the function key with the given number.
struct NamedKey {
    KeyId id;
    int functionNumber = 0;  // 1..12 when id is Function
};

std::string keyString(NamedKey key, Modifier modifier) {
    const ScanCodes codes = key.id == KeyId::Function
                                ? functionKeyCodes(key.functionNumber)
                                : editingKeys[static_cast<std::size_t>(key.id)];
    switch (modifier) {
        case Modifier::None:
            return keys::extended(codes.plain);
        case Modifier::Shift:
            return keys::extended(codes.shift);
        case Modifier::Ctrl:
            return keys::extended(codes.ctrl);
        case Modifier::Alt:
            return keys::extended(codes.alt);
    }
    return {};
}

// xterm reports modifiers as 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta). Combinations a
// PC keyboard has no code for give nothing.
std::optional<Modifier> modifierFromParameter(int parameter) {
    constexpr int shiftBit = 1;
    constexpr int altBit = 2;
    constexpr int ctrlBit = 4;
    const int bits = parameter - 1;
    if (bits < 0 || bits > (shiftBit | altBit | ctrlBit) ||
        (bits & (altBit | ctrlBit)) == (altBit | ctrlBit)) {
        return std::nullopt;
    }
    if ((bits & altBit) != 0) {
        return Modifier::Alt;
    }
    if ((bits & ctrlBit) != 0) {
        return Modifier::Ctrl;
    }
    if ((bits & shiftBit) != 0) {
        return Modifier::Shift;
    }
    return Modifier::None;
}

// Numeric parameters separated by ';', 1 for an empty one; nothing for private
// or sub-parameter forms.
std::optional<std::vector<int>> numericParameters(std::string_view text) {
    std::vector<int> values;
    if (text.empty()) {
        return values;
    }
    int value = -1;
    for (const char character : text) {
        if (character == ';') {
            values.push_back(value < 0 ? 1 : value);
            value = -1;
        } else if (character >= '0' && character <= '9') {
            value = (value < 0 ? 0 : value) * 10 + (character - '0');
            if (value > 9999) {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    values.push_back(value < 0 ? 1 : value);
    return values;
}

// Keys a final letter names after CSI or SS3: cursor keys, Home, End, F1-F4.
std::optional<NamedKey> letterKey(char final) {
    switch (final) {
        case 'A':
            return NamedKey{KeyId::Up};
        case 'B':
            return NamedKey{KeyId::Down};
        case 'C':
            return NamedKey{KeyId::Right};
        case 'D':
            return NamedKey{KeyId::Left};
        case 'H':
            return NamedKey{KeyId::Home};
        case 'F':
            return NamedKey{KeyId::End};
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            return NamedKey{KeyId::Function, final - 'P' + 1};
        default:
            return std::nullopt;
    }
}

// Keys of the form CSI number ~.
std::optional<NamedKey> tildeKey(int number) {
    constexpr std::array<std::pair<int, NamedKey>, 20> keys{{
        {1, {KeyId::Home}},          {2, {KeyId::Insert}},        {3, {KeyId::Delete}},
        {4, {KeyId::End}},           {5, {KeyId::PageUp}},        {6, {KeyId::PageDown}},
        {7, {KeyId::Home}},          {8, {KeyId::End}},           {11, {KeyId::Function, 1}},
        {12, {KeyId::Function, 2}},  {13, {KeyId::Function, 3}},  {14, {KeyId::Function, 4}},
        {15, {KeyId::Function, 5}},  {17, {KeyId::Function, 6}},  {18, {KeyId::Function, 7}},
        {19, {KeyId::Function, 8}},  {20, {KeyId::Function, 9}},  {21, {KeyId::Function, 10}},
        {23, {KeyId::Function, 11}}, {24, {KeyId::Function, 12}},
    }};
    for (const auto& [code, key] : keys) {
        if (code == number) {
            return key;
        }
    }
    return std::nullopt;
}

std::string withModifier(std::optional<NamedKey> key, int modifierParameter) {
    const auto modifier = modifierFromParameter(modifierParameter);
    if (!key || !modifier) {
        return {};
    }
    return keyString(*key, *modifier);
}

// CSI parameters final: "" for a sequence no key of ours sends.
std::string csiKey(std::string_view parameterText, char final) {
    const auto parameters = numericParameters(parameterText);
    if (!parameters) {
        return {};
    }
    const auto parameter = [&](std::size_t index) {
        return index < parameters->size() ? (*parameters)[index] : 1;
    };
    switch (final) {
        case 'Z':
            return keys::shiftTab;
        case '~':
            return withModifier(tildeKey(parameter(0)), parameter(1));
        case '$':  // rxvt: Shift
            return parameters->size() == 1 ? withModifier(tildeKey(parameter(0)), 2) : "";
        case '^':  // rxvt: Ctrl
            return parameters->size() == 1 ? withModifier(tildeKey(parameter(0)), 5) : "";
        default:
            return withModifier(letterKey(final), parameter(1));
    }
}

// SS3 parameters final: cursor keys, Home, End, F1-F4, keypad Enter and the
// keypad's characters in application mode.
std::string ss3Key(std::string_view parameterText, char final) {
    const auto parameters = numericParameters(parameterText);
    if (!parameters) {
        return {};
    }
    if (final == 'M') {
        return "\r";
    }
    if (final >= 'p' && final <= 'y') {
        return std::string(1, static_cast<char>('0' + (final - 'p')));
    }
    constexpr std::string_view keypadFinals = "jkmnoX";
    constexpr std::string_view keypadCharacters = "*+-./=";
    if (const auto at = keypadFinals.find(final); at != std::string_view::npos) {
        return std::string(1, keypadCharacters[at]);
    }
    const int modifier = parameters->empty() ? 1 : parameters->back();
    return withModifier(letterKey(final), modifier);
}

// The Linux console's F1-F5: CSI [ A to CSI [ E.
std::string linuxFunctionKey(std::uint8_t final) {
    if (final < 'A' || final > 'E') {
        return {};
    }
    return keyString(NamedKey{KeyId::Function, final - 'A' + 1}, Modifier::None);
}

bool isParameterByte(std::uint8_t byte) {
    return byte >= 0x30 && byte <= 0x3F;
}
bool isIntermediateByte(std::uint8_t byte) {
    return byte >= 0x20 && byte <= 0x2F;
}
bool isFinalByte(std::uint8_t byte) {
    return byte >= 0x40 && byte <= 0x7E;
}
}  // namespace

void KeyDecoder::feed(std::string_view bytes, Milliseconds arrival) {
    for (const char byte : bytes) {
        const bool joinsRun =
            run_ == pending_.size() &&
            (pending_.empty() || arrival - pending_.back().arrival <= escapeDelay_);
        pending_.push_back({static_cast<std::uint8_t>(byte), arrival});
        if (joinsRun) {
            ++run_;
        }
    }
}

// The run shrinks by what is taken; once all of it is taken, the run of the bytes
// left is measured anew, from bytes never measured before.
void KeyDecoder::consume(std::size_t length) {
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(length));
    if (length < run_) {
        run_ -= length;
        return;
    }
    run_ = pending_.empty() ? 0 : 1;
    while (run_ < pending_.size() &&
           pending_[run_].arrival - pending_[run_ - 1].arrival <= escapeDelay_) {
        ++run_;
    }
}

InputEvent KeyDecoder::nextInput(Milliseconds now) {
    while (!pending_.empty()) {
        Decoded decoded = decodeFront(now);
        if (decoded.outcome == Outcome::NeedMore) {
            return {};
        }
        const Milliseconds arrival = pending_.front().arrival;
        consume(decoded.length);
        if (decoded.outcome != Outcome::Input) {
            continue;
        }
        if (decoded.input.mouse) {
            return doubleClicks_.mark(*decoded.input.mouse, arrival);
        }
        if (!decoded.input.key.empty()) {
            return decoded.input;
        }
    }
    return {};
}

std::string KeyDecoder::nextKey(Milliseconds now) {
    return keys::firstKey([this, now] { return nextInput(now); });
}

std::optional<KeyDecoder::Milliseconds> KeyDecoder::deadline() const {
    if (pending_.empty() || pending_.front().value != escapeByte) {
        return std::nullopt;
    }
    return pending_[run_ - 1].arrival + escapeDelay_;
}

KeyDecoder::Decoded KeyDecoder::decodeFront(Milliseconds now) const {
    if (pending_.front().value == escapeByte) {
        return decodeEscape(now);
    }
    return decodeCharacter();
}

// The run is open while the delay after its last byte has not passed at time `now`.
KeyDecoder::SequenceRun KeyDecoder::sequenceRun(Milliseconds now) const {
    const bool closed = run_ < pending_.size() || now - pending_[run_ - 1].arrival >= escapeDelay_;
    return {run_, closed};
}

KeyDecoder::Decoded KeyDecoder::decodeEscape(Milliseconds now) const {
    const SequenceRun sequence = sequenceRun(now);
    const std::size_t run = sequence.length;
    if (run == 1) {
        return sequence.closed ? Decoded{Outcome::Input, 1, keys::esc} : Decoded{};
    }
    const std::uint8_t introducer = pending_[1].value;
    if (introducer == escapeByte) {
        return {Outcome::Input, 1, keys::esc};
    }
    if (introducer != '[' && introducer != 'O') {
        return decodeAltCharacter(sequence);
    }
    const bool csi = introducer == '[';
    if (csi && run > 2 && pending_[2].value == '[') {
        if (run < 4) {
            return sequence.closed ? Decoded{Outcome::Swallow, run, {}} : Decoded{};
        }
        return {Outcome::Input, 4, linuxFunctionKey(pending_[3].value)};
    }
    if (csi && run > 2 && pending_[2].value == 'M') {
        return decodeX10Report(sequence);
    }
    return decodeControlSequence(sequence, csi);
}

// Alt with a character: no key of ours. Swallowed with all its bytes.
KeyDecoder::Decoded KeyDecoder::decodeAltCharacter(SequenceRun sequence) const {
    const std::uint8_t introducer = pending_[1].value;
    const std::size_t whole = 1 + static_cast<std::size_t>(utf8SequenceLength(introducer));
    std::size_t end = 2;
    while (end < sequence.length && end < whole && isUtf8Continuation(pending_[end].value)) {
        ++end;
    }
    if (end == sequence.length && end < whole) {
        return sequence.closed ? Decoded{Outcome::Swallow, end, {}} : Decoded{};
    }
    return {Outcome::Swallow, end, {}};
}

// ESC [ or ESC O, parameters and intermediates, up to the final byte. Parameter
// bytes after an intermediate one are out of order: the sequence is garbled, and
// swallowed to its final byte.
KeyDecoder::Decoded KeyDecoder::decodeControlSequence(SequenceRun sequence, bool csi) const {
    const std::size_t run = sequence.length;
    std::string parameters;
    bool intermediates = false;
    for (std::size_t at = 2; at < run; ++at) {
        const std::uint8_t byte = pending_[at].value;
        if (isParameterByte(byte)) {
            if (!intermediates) {
                parameters.push_back(static_cast<char>(byte));
            }
        } else if (csi && byte == '$' && !intermediates) {
            return {Outcome::Input, at + 1, csiKey(parameters, '$')};
        } else if (isIntermediateByte(byte)) {
            intermediates = true;
        } else if (isFinalByte(byte)) {
            if (intermediates) {
                return {Outcome::Swallow, at + 1, {}};
            }
            return finishedSequence(parameters, static_cast<char>(byte), csi, at + 1);
        } else {
            // Not part of any sequence: what came before is a broken one.
            return {Outcome::Swallow, at, {}};
        }
    }
    return sequence.closed ? Decoded{Outcome::Swallow, run, {}} : Decoded{};
}

// A whole sequence of `length` bytes: a key, or a mouse report in the SGR form.
KeyDecoder::Decoded KeyDecoder::finishedSequence(const std::string& parameters, char final,
                                                 bool csi, std::size_t length) {
    if (csi && !parameters.empty() && parameters.front() == '<') {
        const auto event = sgrMouseEvent(std::string_view(parameters).substr(1), final);
        return event ? Decoded{Outcome::Input, length, *event}
                     : Decoded{Outcome::Swallow, length, {}};
    }
    return {Outcome::Input, length, csi ? csiKey(parameters, final) : ss3Key(parameters, final)};
}

// ESC [ M and three bytes: all of them belong to the report, whatever they are.
KeyDecoder::Decoded KeyDecoder::decodeX10Report(SequenceRun run) const {
    if (run.length < x10ReportLength) {
        return run.closed ? Decoded{Outcome::Swallow, run.length, {}} : Decoded{};
    }
    const auto event = x10MouseEvent(pending_[3].value, pending_[4].value, pending_[5].value);
    return event ? Decoded{Outcome::Input, x10ReportLength, *event}
                 : Decoded{Outcome::Swallow, x10ReportLength, {}};
}

KeyDecoder::Decoded KeyDecoder::decodeCharacter() const {
    const std::uint8_t lead = pending_.front().value;
    switch (lead) {
        case '\0':
            return {Outcome::Input, 1, keys::extended(keys::scanCode::ctrlAt)};
        case '\r':
        case '\n':
            return {Outcome::Input, 1, keys::enter};
        case '\b':
        case deleteByte:
            return {Outcome::Input, 1, keys::backspace};
        default:
            break;
    }
    if (lead < 0x80) {
        return {Outcome::Input, 1, std::string(1, static_cast<char>(lead))};
    }
    const int length = utf8SequenceLength(lead);
    if (length == 0) {
        return {Outcome::Swallow, 1, {}};
    }
    std::string bytes(1, static_cast<char>(lead));
    for (std::size_t at = 1; at < static_cast<std::size_t>(length); ++at) {
        if (at >= pending_.size()) {
            return {};
        }
        if (!isUtf8Continuation(pending_[at].value)) {
            return {Outcome::Swallow, at, {}};
        }
        bytes.push_back(static_cast<char>(pending_[at].value));
    }
    const auto size = static_cast<std::size_t>(length);
    const auto codePoint = decodeUtf8(bytes);
    if (!codePoint) {
        return {Outcome::Swallow, size, {}};
    }
    // A typed character whose byte is a control code (the glyphs of 0x00-0x1F and
    // 0x7F) would act as a key such as Enter or Esc; it is dropped like one the
    // code page lacks.
    const auto byte = unicodeToCp437(*codePoint);
    if (!byte || *byte < 0x20 || *byte == deleteByte) {
        return {Outcome::Swallow, size, {}};
    }
    return {Outcome::Input, size, std::string(1, static_cast<char>(*byte))};
}

}  // namespace fileopen
