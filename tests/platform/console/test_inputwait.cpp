// The wait for input: without end while nothing is pending, so that an idle
// program does not wake; ended by the signals the program answers, whichever
// thread they interrupt and whenever they came.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/console/inputwait.h"
#include "platform/console/signals.h"
#include "support/timelimit.h"

namespace fileopen::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// What the last poll was given: its timeout (nothing: none), and whether it was
// called at all.
struct PollSeen {
    bool called = false;
    std::optional<nanoseconds> timeout;
};
PollSeen pollSeen;

int recordingPoll(pollfd* /*requests*/, nfds_t /*count*/, const timespec* timeout,
                  const sigset_t* /*mask*/) {
    pollSeen.called = true;
    pollSeen.timeout.reset();
    if (timeout != nullptr) {
        pollSeen.timeout = std::chrono::seconds(timeout->tv_sec) + nanoseconds(timeout->tv_nsec);
    }
    return 0;  // the time is up
}

// The wait is given a timeout only while an Esc waits for the rest of its
// sequence, or where no signal tells of resizes (the size is then measured
// each second); an idle wait with nothing pending has none.
TEST(InputWait, TheWaitHasATimeoutOnlyWhileSomethingIsPending) {
    struct Case {
        std::string name;
        std::optional<nanoseconds> untilSettled;
        bool resizesWake;
        std::optional<nanoseconds> timeout;
    };
    const std::vector<Case> cases = {
        {"idle", std::nullopt, true, std::nullopt},
        {"Esc pending", milliseconds(25), true, milliseconds(25)},
        {"Esc overdue", milliseconds(-3), true, nanoseconds(0)},
        {"no resize signals", std::nullopt, false, std::chrono::seconds(1)},
        {"Esc pending, no resize signals", milliseconds(25), false, milliseconds(25)},
        {"Esc later than a second, no resize signals", std::chrono::seconds(3), false,
         std::chrono::seconds(1)},
    };
    std::array<int, 2> terminal{};
    ASSERT_EQ(pipe(terminal.data()), 0);
    const WakePipe wake;
    for (const Case& c : cases) {
        pollSeen = {};
        const InputWaitResult result =
            waitForInput(terminal[0], wake.readEnd(),
                         inputWaitTimeout(c.untilSettled, c.resizesWake), recordingPoll);
        ASSERT_TRUE(pollSeen.called) << c.name;
        EXPECT_EQ(pollSeen.timeout, c.timeout) << c.name;
        EXPECT_FALSE(result.readable) << c.name;
        EXPECT_FALSE(result.hungUp) << c.name;
    }
    close(terminal[0]);
    close(terminal[1]);
}

// Stands in for the terminal library's handlers of stops and resizes.
volatile sig_atomic_t libraryCalls = 0;
extern "C" void countingLibraryHandler(int /*signal*/) {
    libraryCalls = libraryCalls + 1;
}

// In a child process: with the handlers installed as the terminal console
// installs them, `signal` raised on another thread, or before the wait, ends a
// wait that has no timeout; the terminal itself has nothing to read. Returns 0
// when it did and the handlers did their own part too.
int aSignalEndsTheWait(int signal, bool fromAnotherThread) {
    std::array<int, 2> terminal{};
    if (pipe(terminal.data()) != 0) {
        return 2;
    }
    const WakePipe wake;
    ::signal(SIGTSTP, countingLibraryHandler);
    ::signal(SIGWINCH, countingLibraryHandler);
    wakeOnSignals(wake.writeEnd());
    catchTerminationSignals();
    catchResizes();
    writeAroundStops(terminal[1], "", "");
    std::thread other;
    if (fromAnotherThread) {
        // raise() sends it to the calling thread, so the wait sees no EINTR.
        other = std::thread([signal] {
            std::this_thread::sleep_for(milliseconds(100));
            raise(signal);
        });
    } else {
        raise(signal);
    }
    const InputWaitResult result = waitForInput(terminal[0], wake.readEnd(), std::nullopt);
    if (other.joinable()) {
        other.join();
    }
    if (result.readable || result.hungUp) {
        return 3;
    }
    if (signal == SIGTERM) {
        return pendingTerminationSignal() == SIGTERM ? 0 : 4;
    }
    if (signal == SIGTSTP && !takeResumedFromStop()) {
        return 4;
    }
    return libraryCalls == 1 ? 0 : 5;  // the library's handler ran, once
}

TEST(InputWait, ARequestToEndAResizeOrGoingOnAfterAStopEndsAWaitWithoutTimeout) {
    for (const int signal : {SIGTERM, SIGWINCH, SIGTSTP}) {
        for (const bool fromAnotherThread : {true, false}) {
            const int result =
                resultWithin(5, [=] { return aSignalEndsTheWait(signal, fromAnotherThread); });
            EXPECT_EQ(result, 0) << "signal " << signal
                                 << (fromAnotherThread ? ", on another thread" : ", before");
        }
    }
}

// The wake is taken with the wait it ended: the next wait lasts until input.
TEST(InputWait, InputEndsTheWaitAfterAWakeIsTaken) {
    const int result = resultWithin(5, [] {
        std::array<int, 2> terminal{};
        if (pipe(terminal.data()) != 0) {
            return 2;
        }
        const WakePipe wake;
        const char byte = 0;
        for (int i = 0; i < 3; ++i) {
            if (write(wake.writeEnd(), &byte, 1) != 1) {
                return 2;
            }
        }
        const InputWaitResult woken = waitForInput(terminal[0], wake.readEnd(), std::nullopt);
        std::thread typing([&terminal] {
            std::this_thread::sleep_for(milliseconds(100));
            if (write(terminal[1], "a", 1) != 1) {
                std::abort();
            }
        });
        const InputWaitResult typed = waitForInput(terminal[0], wake.readEnd(), std::nullopt);
        typing.join();
        return !woken.readable && typed.readable ? 0 : 1;
    });
    EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace fileopen::test
