// The console on the user's terminal: the screen model drawn with ncursesw, keys
// read from the terminal and decoded. A larger terminal shows the screen in its
// middle, the rest in the palette's black; a smaller one shows a notice of the
// size it needs instead, until it is large enough; keys are read meanwhile as
// always.
#pragma once

#include <memory>
#include <string>

#include "fileopen/api.h"
#include "fileopen/console.h"
#include "fileopen/errors.h"
#include "fileopen/textscreen.h"

namespace fileopen {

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
    // Show the terminal's cursor on the cell the program placed it on
    // (Console::placeCursor), for screen readers and braille displays that follow
    // it; hidden while none is placed. Otherwise the cursor stays hidden.
    bool showCursor = false;
};

class FILEOPEN_API TerminalConsole : public Console {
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
    // Both wait until input comes, the terminal is resized, or a signal arrives
    // that the console answers (a request to end, going on after a stop), for as
    // long as that takes; where the process is not told of resizes (the terminal
    // is not its controlling terminal, as after setsid), at most a second, to
    // measure the size again. A pending Esc is settled after the escape delay.
    std::string nextKey() override;
    // Mouse events name the screen's cells: those over the terminal's cells
    // around the screen, or while the terminal is too small for it, are passed
    // over.
    InputEvent nextInput() override;
    void ring() override;

  private:
    // The terminal library's screen, the streams, the saved modes and signal
    // handlers, and what the terminal shows.
    struct Impl;
    TerminalConsole() = default;

    std::unique_ptr<Impl> impl_;
};

}  // namespace fileopen
