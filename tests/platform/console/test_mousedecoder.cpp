// Mouse reports among the terminal's input bytes: the events the dialog reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/console/keydecoder.h"
#include "support/keys.h"

namespace fileopen::test {
namespace {

using Button = MouseEvent::Button;
using std::chrono::milliseconds;

// Builds terminal byte streams that mix mouse reports with keys, runs them through a KeyDecoder
// and compares the resulting events as text. Table tests hand their cases to checkCases, which
// feeds each case's timed chunks through decodeAll and turns both actual and expected events into
// strings with describe. Time is simulated: the decoder is handed each moment as a number, so no
// test sleeps and results don't depend on machine speed. The last two tests drive the decoder
// directly, because they look at its state between feeding and reading.
constexpr milliseconds delay{25};

struct Chunk {
    // The moment passed to feed, counted from the start of the case rather than from the previous
    // chunk.
    int at;  // milliseconds
    std::string bytes;
};

struct InputCase {
    std::string name;
    std::vector<Chunk> input;
    std::vector<InputEvent> events;
};

// Takes row before column, while sgr and x10 take column before row as the reports do: sgr(0, 45,
// 10) matches press(Button::Left, 10, 45). The pressed flag keeps its default here; release clears
// it.
MouseEvent press(Button button, int row, int column, bool doubleClick = false) {
    MouseEvent event;
    event.button = button;
    event.row = row;
    event.column = column;
    event.doubleClick = doubleClick;
    return event;
}

MouseEvent release(Button button, int row, int column) {
    MouseEvent event = press(button, row, column);
    event.pressed = false;
    return event;
}

// CSI < code ; column ; row M (press) or m (release).
std::string sgr(int code, int column, int row, char final = 'M') {
    return "\x1b[<" + std::to_string(code) + ";" + std::to_string(column) + ";" +
           std::to_string(row) + final;
}

// CSI M and the three values, each plus 32, as bytes.
std::string x10(int code, int column, int row) {
    // Column 45 and row 10 become the bytes 77 and 42, which are "M" and "*". The highest value
    // that fits in a byte is 223, as 223 + 32 = 255.
    return std::string("\x1b[M") + static_cast<char>(code + 32) + static_cast<char>(column + 32) +
           static_cast<char>(row + 32);
}

std::string describe(const InputEvent& input) {
    if (!input.mouse) {
        std::string text = "key";
        for (const char byte : input.key) {
            // Bytes are written as numbers so that control characters stay readable in a failure:
            // "\r" gives "key 13". Without the unsigned cast, bytes above 127 could come out
            // negative where char is signed.
            text += " " + std::to_string(static_cast<unsigned char>(byte));
        }
        return text;
    }
    const MouseEvent& event = *input.mouse;
    // Indexed by the numeric value of Button, so the order here must follow the enumerators; a new
    // or moved button needs the same change in this list.
    static const char* const names[] = {"left",     "middle",     "right",
                                        "wheel up", "wheel down", "unknown"};
    return std::string(event.pressed ? "press " : "release ") +
           names[static_cast<int>(event.button)] + " at " + std::to_string(event.row) + "," +
           std::to_string(event.column) + (event.doubleClick ? " double" : "");
}

std::vector<std::string> described(const std::vector<InputEvent>& events) {
    std::vector<std::string> texts;
    texts.reserve(events.size());
    for (const InputEvent& event : events) {
        texts.push_back(describe(event));
    }
    return texts;
}

// Feeds the chunks and reads everything once the escape delay has long passed.
std::vector<InputEvent> decodeAll(const std::vector<Chunk>& input) {
    KeyDecoder decoder(delay);
    // All chunks are fed before anything is read, so whatever depends on the gaps between chunks
    // must come from the times given to feed.
    for (const Chunk& chunk : input) {
        decoder.feed(chunk.bytes, milliseconds(chunk.at));
    }
    // back() needs at least one chunk, so a case with empty input is not allowed.
    const milliseconds later(input.back().at + 1000);
    std::vector<InputEvent> events;
    // An event with neither key bytes nor a mouse report means nothing is left, and ends the loop.
    for (InputEvent event = decoder.nextInput(later); !event.key.empty() || event.mouse;
         event = decoder.nextInput(later)) {
        events.push_back(event);
    }
    return events;
}

void checkCases(const std::vector<InputCase>& cases) {
    for (const InputCase& c : cases) {
        // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the name
        // tells which one failed.
        EXPECT_EQ(described(decodeAll(c.input)), described(c.events)) << c.name;
    }
}

// Rows and columns count from 1, and 9999 is still accepted; the malformed cases show 10000 being
// dropped. Modifier bits are removed before the button is chosen: 16 + 65 = 81 is still the wheel
// turned down. The release keeps its button here, since the final letter and not the code marks
// it.
TEST(MouseDecoder, SgrReports) {
    checkCases({
        {"left press and release",
         {{0, sgr(0, 45, 10) + sgr(0, 45, 10, 'm')}},
         {press(Button::Left, 10, 45), release(Button::Left, 10, 45)}},
        {"middle and right",
         {{0, sgr(1, 3, 4) + sgr(2, 5, 6)}},
         {press(Button::Middle, 4, 3), press(Button::Right, 6, 5)}},
        {"wheel up and down",
         {{0, sgr(64, 30, 12) + sgr(65, 30, 12)}},
         {press(Button::WheelUp, 12, 30), press(Button::WheelDown, 12, 30)}},
        {"Shift, Alt and Ctrl are left out",
         {{0, sgr(4, 1, 2) + sgr(8, 1, 2, 'm') + sgr(16 + 65, 1, 2)}},
         {press(Button::Left, 2, 1), release(Button::Left, 2, 1), press(Button::WheelDown, 2, 1)}},
        {"the top left cell", {{0, sgr(0, 1, 1)}}, {press(Button::Left, 1, 1)}},
        {"the bottom right cell of the screen",
         {{0, sgr(0, 80, 25)}},
         {press(Button::Left, 25, 80)}},
        {"beyond the screen and beyond 223 columns",
         {{0, sgr(0, 224, 26) + sgr(0, 300, 60) + sgr(0, 9999, 9999)}},
         {press(Button::Left, 26, 224), press(Button::Left, 60, 300),
          press(Button::Left, 9999, 9999)}},
        {"leading zeros", {{0, "\x1b[<00;007;02M"}}, {press(Button::Left, 2, 7)}},
        {"between keys",
         {{0, "a" + sgr(0, 2, 3) + "\x1b[A" + sgr(0, 2, 3, 'm') + "\r"}},
         {"a", press(Button::Left, 3, 2), keys::up, release(Button::Left, 3, 2), keys::enter}},
        {"split across reads within the delay",
         {{0, "\x1b[<0;4"}, {10, "5;1"}, {20, "0M"}},
         {press(Button::Left, 10, 45)}},
    });
}

// Code 3 is a release that doesn't say which button went up, hence Button::Unknown. In the UTF-8
// case column 200 and row 100 are sent as bytes 232 and 132, and the "x" behind them must remain a
// key. The split case spells out column 45 and row 10 as "M*", so that "M" is a value and not a
// final letter.
TEST(MouseDecoder, X10Reports) {
    checkCases({
        {"left press and release",
         {{0, x10(0, 45, 10) + x10(3, 45, 10)}},
         {press(Button::Left, 10, 45), release(Button::Unknown, 10, 45)}},
        {"middle and right",
         {{0, x10(1, 3, 4) + x10(2, 5, 6)}},
         {press(Button::Middle, 4, 3), press(Button::Right, 6, 5)}},
        {"wheel up and down",
         {{0, x10(64, 30, 12) + x10(65, 30, 12)}},
         {press(Button::WheelUp, 12, 30), press(Button::WheelDown, 12, 30)}},
        {"Ctrl is left out", {{0, x10(16, 8, 9)}}, {press(Button::Left, 9, 8)}},
        {"the top left cell", {{0, x10(0, 1, 1)}}, {press(Button::Left, 1, 1)}},
        {"the last cell the form can name",
         {{0, x10(0, 223, 223)}},
         {press(Button::Left, 223, 223)}},
        {"bytes above 127 are values, not UTF-8",
         {{0, x10(0, 200, 100) + "x"}},
         {press(Button::Left, 100, 200), "x"}},
        {"between keys",
         {{0, "a" + x10(0, 2, 3) + "b" + x10(3, 2, 3) + "\t"}},
         {"a", press(Button::Left, 3, 2), "b", release(Button::Unknown, 3, 2), keys::tab}},
        {"split across reads within the delay",
         {{0, "\x1b[M"}, {10, " "}, {20, "M*"}},
         {press(Button::Left, 10, 45)}},
    });
}

// The keys expected after each bad report prove that it was consumed exactly: a byte too few would
// leak out as a key, a byte too many would swallow the "x". The X10 form is cut by length, so an
// Esc among its three values is consumed with them, whereas a control byte inside an SGR report
// ends it and still counts as a key. The cut-off cases wait 300 ms, beyond the delay. Otherwise
// the "a" after "\x1b[M *" would be taken as row 97 - 32 = 65 of a complete report.
TEST(MouseDecoder, MalformedReportsAreDroppedWhole) {
    checkCases({
        {"SGR motion", {{0, sgr(32, 4, 5) + sgr(35, 4, 5) + "x"}}, {"x"}},
        {"SGR buttons beyond the wheel", {{0, sgr(128, 4, 5) + sgr(129, 4, 5, 'm') + "x"}}, {"x"}},
        {"SGR wheel tilted sideways", {{0, sgr(66, 4, 5) + sgr(67, 4, 5) + "x"}}, {"x"}},
        {"SGR code 3 names no button", {{0, sgr(3, 4, 5) + "x"}}, {"x"}},
        {"SGR column or row 0", {{0, sgr(0, 0, 5) + sgr(0, 4, 0) + "x"}}, {"x"}},
        {"SGR two numbers", {{0, "\x1b[<0;4M" + std::string("x")}}, {"x"}},
        {"SGR four numbers", {{0, "\x1b[<0;4;5;6M" + std::string("x")}}, {"x"}},
        {"SGR an empty number", {{0, "\x1b[<0;;5M" + std::string("\x1b[<;4;5Mx")}}, {"x"}},
        {"SGR no numbers", {{0, "\x1b[<M" + std::string("x")}}, {"x"}},
        {"SGR a number too large", {{0, sgr(0, 10000, 5) + "x"}}, {"x"}},
        {"SGR a stray parameter byte", {{0, "\x1b[<0;4?;5M" + std::string("x")}}, {"x"}},
        {"SGR another final", {{0, sgr(0, 4, 5, 'Z') + sgr(0, 4, 5, '~') + "x"}}, {"x"}},
        {"SGR with an intermediate byte", {{0, "\x1b[<0;4;5 M" + std::string("x")}}, {"x"}},
        {"SGR a negative code", {{0, "\x1b[<-1;5;5M" + std::string("x")}}, {"x"}},
        {"SGR a negative column or row",
         {{0, "\x1b[<0;-5;5M" + std::string("\x1b[<0;5;-5mx")}},
         {"x"}},
        {"SGR a minus sign before a number", {{0, "\x1b[<0;5;5-1M" + std::string("x")}}, {"x"}},
        {"SGR broken by a control byte", {{0, "\x1b[<0;4\r"}}, {keys::enter}},
        {"SGR cut off, then keys", {{0, "\x1b[<0;45;1"}, {300, "ab"}}, {"a", "b"}},
        {"SGR cut off before its numbers", {{0, "\x1b[<"}, {300, "a"}}, {"a"}},
        {"X10 column beyond 223 sent as 0", {{0, std::string("\x1b[M ") + '\0' + "*x"}}, {"x"}},
        {"X10 column or row 0", {{0, x10(0, 0, 5) + x10(0, 4, 0) + "x"}}, {"x"}},
        {"X10 code below 32", {{0, std::string("\x1b[M\x1f**x")}}, {"x"}},
        {"X10 with Esc inside, all six bytes", {{0, std::string("\x1b[M \x1b[x")}}, {"x"}},
        {"X10 motion", {{0, x10(32, 4, 5) + x10(35, 4, 5) + "x"}}, {"x"}},
        {"X10 buttons beyond the wheel", {{0, x10(128, 4, 5) + "x"}}, {"x"}},
        {"X10 cut off after two bytes, then keys", {{0, "\x1b[M *"}, {300, "ab"}}, {"a", "b"}},
        {"X10 cut off after its introducer", {{0, "\x1b[M"}, {300, "a"}}, {"a"}},
    });
}

// The interval is 400 ms inclusive and runs between feed times, since decodeAll reads all events
// at one moment. A double click uses up both presses, so presses at 0, 100, 200 and 300 make two
// pairs and not three double clicks. Releases are not required between presses, and neither a
// release nor a wheel step breaks a pair.
TEST(MouseDecoder, TwoPressesOnOneCellSoonAfterEachOtherAreADoubleClick) {
    const std::string down = sgr(0, 45, 10);
    const std::string up = sgr(0, 45, 10, 'm');
    checkCases({
        {"press, release, press within the interval",
         {{0, down + up}, {300, down + up}},
         {press(Button::Left, 10, 45), release(Button::Left, 10, 45),
          press(Button::Left, 10, 45, true), release(Button::Left, 10, 45)}},
        {"at the interval exactly",
         {{0, down}, {400, down}},
         {press(Button::Left, 10, 45), press(Button::Left, 10, 45, true)}},
        {"past the interval",
         {{0, down}, {401, down}},
         {press(Button::Left, 10, 45), press(Button::Left, 10, 45)}},
        {"a third press starts again",
         {{0, down}, {100, down}, {200, down}, {300, down}},
         {press(Button::Left, 10, 45), press(Button::Left, 10, 45, true),
          press(Button::Left, 10, 45), press(Button::Left, 10, 45, true)}},
        {"another cell",
         {{0, down}, {100, sgr(0, 46, 10)}, {200, sgr(0, 46, 11)}},
         {press(Button::Left, 10, 45), press(Button::Left, 10, 46), press(Button::Left, 11, 46)}},
        {"another button",
         {{0, down}, {100, sgr(2, 45, 10)}},
         {press(Button::Left, 10, 45), press(Button::Right, 10, 45)}},
        {"the wheel in between does not count",
         {{0, down + sgr(65, 45, 10)}, {100, down}},
         {press(Button::Left, 10, 45), press(Button::WheelDown, 10, 45),
          press(Button::Left, 10, 45, true)}},
        {"the wheel is never a double click",
         {{0, sgr(64, 45, 10)}, {100, sgr(64, 45, 10)}},
         {press(Button::WheelUp, 10, 45), press(Button::WheelUp, 10, 45)}},
        {"in the X10 form",
         {{0, x10(0, 45, 10) + x10(3, 45, 10)}, {250, x10(0, 45, 10)}},
         {press(Button::Left, 10, 45), release(Button::Unknown, 10, 45),
          press(Button::Left, 10, 45, true)}},
    });
}

// A paste of many reports arrives at once, or in reads a millisecond apart; every
// report is an event of its own, in order, and the key after them follows.
TEST(MouseDecoder, ManyPastedReportsAreEachDecoded) {
    constexpr int clicks = 50000;  // 100,000 reports
    constexpr int columns = 200;
    std::string pasted;
    std::vector<std::string> expected;
    for (int click = 0; click < clicks; ++click) {
        // Clicks walk through 200 columns and then go down a row, ending at row 250, column 200.
        // Neighbouring clicks thus never share a cell, which keeps them from becoming double
        // clicks although they arrive almost together.
        const int row = click / columns + 1;
        const int column = click % columns + 1;
        pasted += sgr(0, column, row) + sgr(0, column, row, 'm');
        expected.push_back(describe(press(Button::Left, row, column)));
        expected.push_back(describe(release(Button::Left, row, column)));
    }
    pasted += "x";
    expected.push_back(describe(InputEvent("x")));
    constexpr std::size_t readSize = 256;
    std::vector<Chunk> reads;
    for (std::size_t at = 0; at < pasted.size(); at += readSize) {
        // The index of the read serves as its time in milliseconds. Cutting every 256 bytes splits
        // reports at arbitrary places, and the rest comes 1 ms later, well within the delay of 25.
        reads.push_back({static_cast<int>(reads.size()), pasted.substr(at, readSize)});
    }
    for (const auto& [name, input] :
         {std::pair{"at once", std::vector<Chunk>{{0, pasted}}}, std::pair{"in reads", reads}}) {
        SCOPED_TRACE(name);
        const std::vector<std::string> decoded = described(decodeAll(input));
        // Must stop the test on a difference: std::mismatch below takes no end for the expected
        // list and would run past it if more events were decoded.
        ASSERT_EQ(decoded.size(), expected.size());
        const auto [got, wanted] = std::mismatch(decoded.begin(), decoded.end(), expected.begin());
        // Reports the first difference alone instead of printing two lists of 100,001 strings. The
        // message is evaluated only on failure, so the iterators are not dereferenced when they
        // stand at the end.
        EXPECT_TRUE(got == decoded.end())
            << "event " << got - decoded.begin() << ": " << *got << " instead of " << *wanted;
    }
}

TEST(MouseDecoder, KeysAloneAreReadPastTheMouse) {
    KeyDecoder decoder(delay);
    decoder.feed(sgr(0, 1, 1) + "a" + x10(0, 1, 1) + sgr(0, 1, 1, 'm'), milliseconds(0));
    EXPECT_EQ(decoder.nextKey(milliseconds(0)), "a");
    // This call finds no key but still discards the two reports behind the "a", which is why
    // nextInput then has no mouse event to return.
    EXPECT_EQ(decoder.nextKey(milliseconds(0)), "");
    EXPECT_FALSE(decoder.nextInput(milliseconds(0)).mouse) << "nothing is left";
}

TEST(MouseDecoder, ACutOffReportWaitsForTheDelay) {
    KeyDecoder decoder(delay);
    decoder.feed("\x1b[<0;45;1", milliseconds(1000));
    EXPECT_FALSE(decoder.nextInput(milliseconds(1000)).mouse);
    // The deadline is the time of the feed plus the delay: 1000 + 25. The missing bytes come at
    // 1020, 5 ms before it, and join the waiting "1" to make row 10.
    EXPECT_EQ(decoder.deadline(), milliseconds(1025));
    decoder.feed("0M", milliseconds(1020));
    const InputEvent event = decoder.nextInput(milliseconds(1020));
    EXPECT_EQ(describe(event), describe(press(Button::Left, 10, 45)));
}

}  // namespace
}  // namespace fileopen::test
