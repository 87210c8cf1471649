// Terminal input bytes, with the time they arrive, to the keys the dialog reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/keydecoder.h"
#include "support/keys.h"

namespace fileopen::test {
namespace {

using keys::extended;
using std::chrono::milliseconds;

// Feeds terminal bytes to KeyDecoder and compares the keys it gives back, with time passed in as
// plain numbers so that no test has to sleep. The tables go through checkCases() to decodeAll(),
// which reads the keys after all input is in. The last tests call feed(), nextKey() and deadline()
// step by step, where the moment of a read decides the result. An empty key means that none is
// ready yet.
constexpr milliseconds delay{25};

struct Chunk {
    int at;  // milliseconds
    std::string bytes;
};

// The keys are the full expected list, so a surplus key fails a case as a missing one does; an
// empty list means the input is swallowed.
struct KeyCase {
    std::string name;
    std::vector<Chunk> input;
    std::vector<std::string> keys;
};

// Feeds the chunks and reads every key once the escape delay has long passed.
std::vector<std::string> decodeAll(const std::vector<Chunk>& input) {
    KeyDecoder decoder(delay);
    std::vector<std::string> keys;
    for (const Chunk& chunk : input) {
        // No key is read between chunks, so the decoder has to judge a pause from the feed times
        // alone: Esc at 0 and "x" at 100 must still give two keys.
        decoder.feed(chunk.bytes, milliseconds(chunk.at));
    }
    // A second after the last chunk is far beyond the 25 ms delay, so a lone Esc at the end counts
    // as a key. With no input there is no last chunk to ask for its time.
    const milliseconds later(input.empty() ? 1000 : input.back().at + 1000);
    for (std::string key = decoder.nextKey(later); !key.empty(); key = decoder.nextKey(later)) {
        keys.push_back(key);
    }
    return keys;
}

void checkCases(const std::vector<KeyCase>& cases) {
    for (const KeyCase& c : cases) {
        EXPECT_EQ(decodeAll(c.input), c.keys) << c.name;
    }
}

TEST(KeyDecoder, CharacterKeys) {
    // Keys come out in the PC code page: UTF-8 C3 B6 becomes the one byte 94. The typed glyphs for
    // a left arrow and a note share their code page places with Esc and Enter, so converting them
    // would press those keys; they are dropped. After a cut-off sequence the byte that broke it
    // still counts, as "(" does. A split UTF-8 character may wait 200 ms, since the escape delay
    // does not apply to it.
    checkCases({
        {"letters", {{0, "aZ1"}}, {"a", "Z", "1"}},
        {"Enter as CR", {{0, "\r"}}, {keys::enter}},
        {"Enter as LF", {{0, "\n"}}, {keys::enter}},
        {"Backspace as DEL", {{0, "\x7f"}}, {keys::backspace}},
        {"Backspace as BS", {{0, "\b"}}, {keys::backspace}},
        {"Tab", {{0, "\t"}}, {keys::tab}},
        {"Ctrl+A is its control code", {{0, "\x01"}}, {"\x01"}},
        {"Ctrl+Space", {{0, std::string(1, '\0')}}, {extended(3)}},
        {"o umlaut in UTF-8", {{0, "\xC3\xB6"}}, {"\x94"}},
        {"capital A umlaut", {{0, "\xC3\x84"}}, {"\x8E"}},
        {"sharp s", {{0, "\xC3\x9F"}}, {"\xE1"}},
        {"box character typed", {{0, "\xE2\x94\x8C"}}, {"\xDA"}},
        {"a character the code page lacks is dropped",
         {{0,
           "a\xE2\x82\xAC"
           "b"}},
         {"a", "b"}},
        {"an emoji is dropped", {{0, "\xF0\x9F\x98\x80x"}}, {"x"}},
        {"a typed control glyph is not a control key", {{0, "\xE2\x86\x90\xE2\x99\xAA"}}, {}},
        {"invalid bytes are dropped", {{0, "\xFF\x80q"}}, {"q"}},
        {"a cut-off sequence is dropped", {{0, "\xC3(r"}}, {"(", "r"}},
        {"UTF-8 split across reads", {{0, "\xC3"}, {200, "\xB6"}}, {"\x94"}},
    });
}

TEST(KeyDecoder, CursorAndEditingKeys) {
    // The number after the semicolon is one more than the modifier bits: 2 is Shift, 3 Alt, 5
    // Ctrl. Shift changes nothing on the cursor keys, while Ctrl and Alt give codes of their own.
    // rxvt instead replaces the final "~" with "$" for Shift or "^" for Ctrl. Keypad letters lie
    // 40 hex above their characters: "p" is 70, "0" is 30.
    checkCases({
        {"arrows CSI",
         {{0, "\x1b[A\x1b[B\x1b[D\x1b[C"}},
         {keys::up, keys::down, keys::left, keys::right}},
        {"arrows SS3",
         {{0, "\x1bOA\x1bOB\x1bOD\x1bOC"}},
         {keys::up, keys::down, keys::left, keys::right}},
        {"Home and End CSI H/F", {{0, "\x1b[H\x1b[F"}}, {keys::home, keys::end}},
        {"Home and End SS3 H/F", {{0, "\x1bOH\x1bOF"}}, {keys::home, keys::end}},
        {"Home and End CSI 1~/4~", {{0, "\x1b[1~\x1b[4~"}}, {keys::home, keys::end}},
        {"Home and End CSI 7~/8~", {{0, "\x1b[7~\x1b[8~"}}, {keys::home, keys::end}},
        {"PgUp PgDn", {{0, "\x1b[5~\x1b[6~"}}, {keys::pageUp, keys::pageDown}},
        {"Ins Del", {{0, "\x1b[2~\x1b[3~"}}, {extended(82), extended(83)}},
        {"Shift+Tab", {{0, "\x1b[Z"}}, {keys::shiftTab}},
        {"keypad Enter", {{0, "\x1bOM"}}, {keys::enter}},
        {"keypad digits and signs", {{0, "\x1bOp\x1bOy\x1bOk\x1bOm"}}, {"0", "9", "+", "-"}},
        {"Shift+Up is Up", {{0, "\x1b[1;2A"}}, {keys::up}},
        {"Ctrl+Up, Ctrl+Left, Ctrl+End",
         {{0, "\x1b[1;5A\x1b[1;5D\x1b[1;5F"}},
         {extended(141), extended(115), extended(117)}},
        {"Alt+Down, Alt+PgUp", {{0, "\x1b[1;3B\x1b[5;3~"}}, {extended(160), extended(153)}},
        {"rxvt Shift+Ins, Ctrl+Del", {{0, "\x1b[2$\x1b[3^"}}, {extended(82), extended(147)}},
        {"a key between characters", {{0, "a\x1b[Ab"}}, {"a", keys::up, "b"}},
    });
}

TEST(KeyDecoder, FunctionKeys) {
    // The terminal's numbers have gaps, 15 to 17 and 21 to 23, while the PC codes run on from 59
    // to 68 for F1 to F10. Here Shift does count: its codes start at 84, so Shift+F5 is 84 + 4 =
    // 88. F11 and F12 lie apart, and F12 goes 134, 136, 138, 140 for plain, Shift, Ctrl and Alt.
    checkCases({
        {"F1-F4 SS3",
         {{0, "\x1bOP\x1bOQ\x1bOR\x1bOS"}},
         {extended(59), extended(60), extended(61), extended(62)}},
        {"F1-F5 CSI 11~ to 15~",
         {{0, "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~"}},
         {extended(59), extended(60), extended(61), extended(62), extended(63)}},
        {"F6-F10",
         {{0, "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"}},
         {extended(64), extended(65), extended(66), extended(67), extended(68)}},
        {"F11 F12", {{0, "\x1b[23~\x1b[24~"}}, {extended(133), extended(134)}},
        {"Linux console F1-F5", {{0, "\x1b[[A\x1b[[E"}}, {extended(59), extended(63)}},
        {"Shift+F1, Shift+F5, Shift+F10",
         {{0, "\x1b[1;2P\x1b[15;2~\x1b[21;2~"}},
         {extended(84), extended(88), extended(93)}},
        {"Shift+F1 in the old SS3 form", {{0, "\x1bO2P"}}, {extended(84)}},
        {"Ctrl+F1, Ctrl+F10", {{0, "\x1b[1;5P\x1b[21;5~"}}, {extended(94), extended(103)}},
        {"Alt+F1, Alt+F10", {{0, "\x1b[1;3P\x1b[21;3~"}}, {extended(104), extended(113)}},
        {"Shift, Ctrl, Alt+F12",
         {{0, "\x1b[24;2~\x1b[24;5~\x1b[24;3~"}},
         {extended(136), extended(138), extended(140)}},
    });
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
    // The character after each sequence shows where swallowing stops: too early and leftover bytes
    // appear as keys, too late and the character is lost. A control byte breaks a sequence off but
    // is itself still a key. After an intermediate byte, "$" does not end the sequence as it does
    // for rxvt's Shift+Ins, so only the pause drops it. Modifier 7 is 1 + 2 for Alt + 4 for Ctrl.
    checkCases({
        {"bracketed paste marker", {{0, "\x1b[200~x"}}, {"x"}},
        {"device attributes reply", {{0, "\x1b[?1;2cx"}}, {"x"}},
        {"unknown number", {{0, "\x1b[99~x"}}, {"x"}},
        {"unknown final", {{0, "\x1b[1;5Xx"}}, {"x"}},
        {"keypad 5", {{0, "\x1b[E\x1bOEx"}}, {"x"}},
        {"Ctrl+Alt+Up has no PC code", {{0, "\x1b[1;7Ax"}}, {"x"}},
        {"Alt+letter", {{0, "\x1bxy"}}, {"y"}},
        {"Alt+o umlaut", {{0, "\x1b\xC3\xB6y"}}, {"y"}},
        {"intermediate byte", {{0, "\x1b[1 qx"}}, {"x"}},
        {"parameter bytes after an intermediate byte, up to the final byte",
         {{0, "\x1b[1 2;3qx"}},
         {"x"}},
        {"a dollar sign after an intermediate byte names no key",
         {{0, "\x1b[2 3$"}, {300, "x"}},
         {"x"}},
        {"broken by a control byte", {{0, "\x1b[1\rx"}}, {keys::enter, "x"}},
        {"cut off and never finished", {{0, "\x1b[12"}, {300, "a"}}, {"a"}},
        {"runaway parameters", {{0, "\x1b[" + std::string(40, '1') + "~x"}}, {"x"}},
    });
}

TEST(KeyDecoder, EscAloneAndTheEscapeDelay) {
    // The delay runs from the latest piece, not from the Esc: pieces at 0, 20 and 40 make one Up
    // although 40 ms pass in all. After a longer pause a lone Esc becomes a key, but an unfinished
    // "Esc [" is dropped and the late "A" is a letter. A second Esc settles the first, then may
    // begin a sequence itself.
    checkCases({
        {"Esc alone", {{0, "\x1b"}}, {keys::esc}},
        {"Esc, then a letter after the delay", {{0, "\x1b"}, {100, "x"}}, {keys::esc, "x"}},
        {"Esc, then a bracket after the delay", {{0, "\x1b"}, {100, "[A"}}, {keys::esc, "[", "A"}},
        {"a sequence in pieces within the delay", {{0, "\x1b"}, {20, "["}, {40, "A"}}, {keys::up}},
        {"a sequence broken off by a pause", {{0, "\x1b["}, {100, "A"}}, {"A"}},
        {"Esc twice", {{0, "\x1b\x1b"}}, {keys::esc, keys::esc}},
        {"Esc then a key", {{0, "\x1b\x1b[B"}}, {keys::esc, keys::down}},
    });
}

TEST(KeyDecoder, EscWaitsForTheDelayBeforeItCounts) {
    KeyDecoder decoder(delay);
    decoder.feed("\x1b", milliseconds(1000));
    // The Esc may still be the start of a sequence, so it is held back.
    EXPECT_EQ(decoder.nextKey(milliseconds(1000)), "");
    EXPECT_EQ(decoder.deadline(), milliseconds(1025));
    EXPECT_EQ(decoder.nextKey(milliseconds(1024)), "");
    // The limit is inclusive: 1000 + 25 is the first moment at which the Esc counts.
    EXPECT_EQ(decoder.nextKey(milliseconds(1025)), keys::esc);
    EXPECT_EQ(decoder.nextKey(milliseconds(1025)), "");
    // With nothing pending there is no deadline, so a caller can wait for input without a timeout.
    EXPECT_EQ(decoder.deadline(), std::nullopt);
}

TEST(KeyDecoder, ACompleteSequenceNeedsNoWait) {
    KeyDecoder decoder(delay);
    decoder.feed("\x1b[A", milliseconds(0));
    // Read at the very time it was fed: the final byte completes the key, so no delay applies.
    EXPECT_EQ(decoder.nextKey(milliseconds(0)), keys::up);
    decoder.feed("\x1b[", milliseconds(10));
    EXPECT_EQ(decoder.nextKey(milliseconds(10)), "");
    EXPECT_EQ(decoder.deadline(), milliseconds(35));
    // Comes at 30, before the deadline of 10 + 25 = 35, and so completes the sequence.
    decoder.feed("B", milliseconds(30));
    EXPECT_EQ(decoder.nextKey(milliseconds(30)), keys::down);
}

TEST(KeyDecoder, ALongerDelayHoldsTheSequenceTogether) {
    KeyDecoder decoder(milliseconds(200));
    decoder.feed("\x1b", milliseconds(0));
    decoder.feed("[A", milliseconds(150));
    // With the 25 ms delay used elsewhere, this gap of 150 ms would give Esc, "[" and "A".
    EXPECT_EQ(decoder.nextKey(milliseconds(150)), keys::up);
}

}  // namespace
}  // namespace fileopen::test
