// The console on the user's terminal: the screen model drawn with ncursesw, keys
// read from the terminal and decoded. A larger terminal shows the screen in its
// middle, the rest in the palette's black; a smaller one shows a notice of the
// size it needs instead, until it is large enough; keys are read meanwhile as
// always.
#pragma once

#include <termios.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "fileopen/console.h"
#include "fileopen/errors.h"
#include "fileopen/textscreen.h"

struct screen;  // ncurses' SCREEN

namespace fileopen {

class KeyDecoder;
struct GlyphSet;
struct TerminalPicture;
struct SignalHandlers;
struct TerminalEnvironment;
struct ScreenPlacement;
enum class ColourMode : std::uint8_t;

// How a TerminalConsole uses the terminal.
struct TerminalOptions {
    // Ask the terminal to report mouse presses, releases and the wheel (in the SGR
    // encoding), which pollInput then gives beside the keys. Off, the mouse stays
    // with the terminal, for its own text selection, and reports that come all the
    // same are read past; with it on, most terminals still select text with Shift
    // held.
    bool mouse = true;
    // Draw in the terminal's own 16 colours (8 where it has no more), as its
    // colour scheme shows them. Otherwise, on a terminal that takes 256 colours
    // or exact ones (COLORTERM=truecolor or 24bit), the screen is drawn in the
    // DOS palette itself.
    bool terminalColours = false;
};

class TerminalConsole : public Console {
  public:
    // Takes over the terminal: standard input and output where they are terminals,
    // the controlling terminal otherwise (so the program's output can be captured).
    // Throws NoTerminalError when there is none.
    static std::unique_ptr<TerminalConsole> open(const TerminalOptions& options = {});
    ~TerminalConsole() override;

    // Gives the terminal back as it was: modes (mouse reporting off), cursor,
    // colours, and the handlers of the signals it changed. With leaveFinalScreen
    // the terminal then shows what the model shows (its rows with their colours,
    // trailing blank rows left out) with the cursor at the model's cursor;
    // otherwise it shows what it showed before. Later calls do nothing.
    void close(bool leaveFinalScreen);

  protected:
    void show(const TextScreen& screen) override;
    std::string nextKey() override;
    // Mouse events name the screen's cells: those over the terminal's cells
    // around the screen, or while the terminal is too small for it, are passed
    // over.
    InputEvent nextInput() override;
    void ring() override;

  private:
    struct Streams {
        std::FILE* input = nullptr;
        std::FILE* output = nullptr;
        bool owned = false;
    };

    TerminalConsole(::screen* terminal, Streams streams, bool utf8, std::string savedLocale,
                    const TerminalOptions& options, std::unique_ptr<SignalHandlers> savedSignals,
                    const TerminalEnvironment& environment);

    bool updateSize();
    void noteRestore(const termios& modes);
    bool tooSmall() const;
    ScreenPlacement placement() const;
    void showSizeNotice();
    void startDirectWriting();
    void writeChanges(const TextScreen& screen);
    void drawCell(int row, int column, const Cell& cell);
    short colourPair(int text, int background);
    void readInput(std::chrono::nanoseconds timeout);
    InputEvent nextOnScreen();

    ::screen* terminal_;
    Streams streams_;
    bool utf8_;
    std::string savedLocale_;
    bool mouse_;                                    // mouse reporting is on
    int cleanupSlot_ = -1;                          // the restore an ending signal does
    std::unique_ptr<SignalHandlers> savedSignals_;  // as they were before the terminal was taken
    ColourMode colours_{};                          // none
    int rows_ = 0;
    int columns_ = 0;
    std::unique_ptr<KeyDecoder> decoder_;
    bool hungUp_ = false;
    bool noticeShown_ = false;  // the terminal shows that it is too small for the screen
    bool closed_ = false;
    // What the terminal shows, to send only the cells that changed.
    std::unique_ptr<TerminalPicture> picture_;
    // On terminals that take the ANSI sequences the screen is written directly,
    // cell runs that changed only (see TerminalPicture); otherwise, without glyphs_,
    // through the terminal library.
    std::unique_ptr<GlyphSet> glyphs_;
    // What is written before a stop and after it, and before the terminal is given
    // back: mouse reporting off and on, the colours written directly put off.
    std::string stopping_;
    std::string continuing_;
    // Colour pairs allocated so far, by palette text * 16 + background; 0 is none.
    std::array<short, 256> pairs_{};
    short nextPair_ = 1;
};

}  // namespace fileopen
