/*
 * Swaps standard input and output for a pseudo-terminal, opens the console there and counts its
 * output. The reader thread starts before the swap, since a pty nobody reads fills up and blocks
 * its writer. The thread and settledBytes() share the atomic byte count. The destructor closes the
 * console first, while the pty is still in place.
 */
#include "bench/ptyterminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace fileopen::bench {

namespace {

constexpr std::array<int, 3> terminationSignals = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

PtyTerminal::PtyTerminal() {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
        throw std::runtime_error("cannot open a pseudo-terminal");
    }
    reader_ = std::thread([this] { drain(); });
    for (std::size_t i = 0; i < terminationSignals.size(); ++i) {
        sigaction(terminationSignals[i], nullptr, &savedSignals_[i]);
    }
    // Text still buffered for the real output would otherwise reach the pty and be counted.
    std::fflush(stdout);
    savedInput_ = dup(STDIN_FILENO);
    savedOutput_ = dup(STDOUT_FILENO);
    dup2(slave_, STDIN_FILENO);
    dup2(slave_, STDOUT_FILENO);
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    console_ = TerminalConsole::open();
}

PtyTerminal::~PtyTerminal() {
    console_.reset();
    std::fflush(stdout);
    dup2(savedInput_, STDIN_FILENO);
    dup2(savedOutput_, STDOUT_FILENO);
    close(savedInput_);
    close(savedOutput_);
    for (std::size_t i = 0; i < terminationSignals.size(); ++i) {
        sigaction(terminationSignals[i], &savedSignals_[i], nullptr);
    }
    // drain() sees this within about one 5 ms poll; the join must precede the closes, as the
    // thread still uses master_.
    stop_ = true;
    reader_.join();
    close(slave_);
    close(master_);
}

std::uint64_t PtyTerminal::settledBytes() {
    std::fflush(stdout);
    for (;;) {
        // Two equal counts 20 ms apart end the wait: 1000, then 1400, means another round.
        const std::uint64_t before = bytes_;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (bytes_ == before) {
            return before;
        }
    }
}

void PtyTerminal::drain() {
    std::array<char, 65536> buffer{};
    while (!stop_) {
        pollfd request{master_, POLLIN, 0};
        if (poll(&request, 1, 5) <= 0) {
            continue;
        }
        const ssize_t count = read(master_, buffer.data(), buffer.size());
        if (count > 0) {
            bytes_ += static_cast<std::uint64_t>(count);
        }
    }
}

}  // namespace fileopen::bench
