// The program's terminal console on a pseudo-terminal of 80x25, for measuring what
// the terminal layer sends. While it exists, standard input and output are the
// pty (the console takes them because they are terminals); a thread reads and
// counts everything written to it. TERM is xterm-256color and the locale C.UTF-8,
// so that byte counts do not depend on where the benchmark runs.
#pragma once

#include <signal.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "fileopen/terminal.h"

namespace fileopen::bench {

class PtyTerminal {
  public:
    PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;
    ~PtyTerminal();

    TerminalConsole& console() { return *console_; }
    // Everything written to the terminal so far, once it has stopped writing.
    std::uint64_t settledBytes();

  private:
    void drain();

    int master_ = -1;
    int slave_ = -1;
    int savedInput_ = -1;
    int savedOutput_ = -1;
    std::array<struct sigaction, 3> savedSignals_{};
    std::atomic<std::uint64_t> bytes_{0};
    std::atomic<bool> stop_{false};
    std::thread reader_;
    std::unique_ptr<TerminalConsole> console_;
};

}  // namespace fileopen::bench
