// The wait for the terminal's next input. A signal the program answers between
// keys (a request to end, a resize, going on after a stop) writes a byte into a
// pipe whose read end the wait watches, so that it ends the wait whichever thread
// it interrupted and whenever it came: a byte written since the last wait ended
// ends the next one at once. The wait needs no timeout then, and an idle program
// does not wake.
#pragma once

#include <poll.h>
#include <signal.h>

#include <array>
#include <chrono>
#include <optional>

namespace fileopen {

// A pipe whose ends never block and are closed on exec; both -1 where no pipe
// could be made (no descriptors left).
class WakePipe {
  public:
    WakePipe();
    ~WakePipe();
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;

    int readEnd() const { return ends_[0]; }
    int writeEnd() const { return ends_[1]; }

  private:
    std::array<int, 2> ends_{-1, -1};
};

// How long the next wait may last: until the escape delay of a pending Esc runs
// out (`untilSettled`, nothing when none is pending), and at most a second where
// no signal tells of resizes (`resizesWake` false), so that the size is measured
// again each second; otherwise without end (nothing).
std::optional<std::chrono::nanoseconds> inputWaitTimeout(
    std::optional<std::chrono::nanoseconds> untilSettled, bool resizesWake);

struct InputWaitResult {
    bool readable = false;  // input is waiting, or its end
    bool hungUp = false;    // the terminal is gone
};

// The poll call, ppoll but in tests.
using PollCall = int (*)(pollfd*, nfds_t, const timespec*, const sigset_t*);

// Waits for input on `terminal` or a byte on `wake` (-1: none), for at most
// `timeout` (nothing: for as long as that takes); the bytes on `wake` are taken.
InputWaitResult waitForInput(int terminal, int wake,
                             std::optional<std::chrono::nanoseconds> timeout,
                             PollCall poll = ::ppoll);

}  // namespace fileopen
