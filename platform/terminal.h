// The console on the user's terminal: the screen model drawn with ncursesw, keys
// read from the terminal and decoded by KeyDecoder.
#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/console.h"
#include "platform/keyboard.h"

struct screen;  // ncurses' SCREEN

namespace fileopen {

// There is no terminal to show the screen on (or it cannot be used).
class NoTerminalError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TerminalConsole : public Console {
  public:
    // Takes over the terminal: standard input and output where they are terminals,
    // the controlling terminal otherwise (so the program's output can be captured).
    // Throws NoTerminalError when there is none.
    static std::unique_ptr<TerminalConsole> open();
    ~TerminalConsole() override;

    // Gives the terminal back as it was: modes, cursor, colours. With
    // leaveFinalScreen the terminal then shows what the model shows (its rows with
    // their colours, trailing blank rows left out) with the cursor at the model's
    // cursor; otherwise it shows what it showed before. Later calls do nothing.
    void close(bool leaveFinalScreen);

  protected:
    void show(const TextScreen& screen) override;
    std::string nextKey() override;
    void ring() override;

  private:
    struct Streams {
        std::FILE* input = nullptr;
        std::FILE* output = nullptr;
        bool owned = false;
    };

    TerminalConsole(::screen* terminal, Streams streams, bool utf8, std::string savedLocale);

    bool updateSize();
    void drawCell(int row, int column, const Cell& cell);
    short colourPair(int foreground, int background);
    void readInput(int timeoutMilliseconds);

    ::screen* terminal_;
    Streams streams_;
    bool utf8_;
    std::string savedLocale_;
    int colours_ = 0;
    int rows_ = 0;
    int columns_ = 0;
    KeyDecoder decoder_;
    bool hungUp_ = false;
    bool closed_ = false;
    // What the terminal shows, to send only the cells that changed.
    std::array<std::array<Cell, screenColumns>, screenRows> shown_{};
    bool shownValid_ = false;
    // Colour pairs allocated so far, by foreground * 16 + background; 0 is none.
    std::array<short, 256> pairs_{};
    short nextPair_ = 1;
};

// The text that leaves a terminal showing the screen: clear, the rows with their
// colours up to the last one that is not blank, the cursor at the screen's cursor.
// Cells in text 7 on background 0 appear in the terminal's own colours.
std::string finalScreenText(const TextScreen& screen, bool utf8, int terminalColours);

}  // namespace fileopen
