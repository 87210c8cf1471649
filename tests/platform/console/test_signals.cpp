// Termination signals: the first request is noted for a clean end, a second ends
// at once; every other signal that would end the program cleans up first and then
// ends it as the signal does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/console/signals.h"
#include "platform/exitcleanup.h"
#include "support/fixturetree.h"

namespace fileopen::test {
namespace {

extern "C" void callersHandler(int /*signal*/) {}

using Handler = void (*)(int);

Handler handlerOf(int signal) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

// How a child process ended: killed by a signal, stopped, or still running; and
// whether the directory it noted for the clean-up is still there.
struct Ending {
    int killedBy = 0;
    bool stopped = false;
    bool directoryLeft = true;
    bool operator==(const Ending& other) const {
        return killedBy == other.killedBy && stopped == other.stopped;
    }
};

// Runs `act` in a child process, with the handlers installed and a directory of
// the tree noted for the clean-up when `caught`, without core files.
Ending endingOfAChild(const FixtureTree& tree, const std::string& name, bool caught,
                      const std::function<void()>& act) {
    tree.makeDirectory(name);
    const pid_t child = fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        if (caught) {
            const int parentFd = open(tree.root().c_str(), O_RDONLY | O_DIRECTORY);
            const int directoryFd = openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY);
            exitCleanup::addDirectory(parentFd, directoryFd, name);
            catchTerminationSignals();
        }
        act();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, WUNTRACED);
    Ending ending;
    if (WIFSTOPPED(status)) {
        ending.stopped = true;
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    } else if (WIFSIGNALED(status)) {
        ending.killedBy = WTERMSIG(status);
    }
    ending.directoryLeft = tree.exists(name);
    return ending;
}

// A child that raises the signal twice (a request to end is only noted the first
// time), caught or with its default action.
Ending endingOfAChildRaising(int signal, bool caught, const FixtureTree& tree) {
    return endingOfAChild(tree, "raised" + std::to_string(signal) + (caught ? "c" : "d"), caught,
                          [signal, caught] {
                              if (!caught) {
                                  ::signal(signal, SIG_DFL);  // not a sanitizer's own
                              }
                              raise(signal);
                              raise(signal);
                          });
}

// Every signal a handler can be installed for, by number (SIGRTMAX included):
// one that ends a child with its default action ends it with the handlers too,
// by the same signal, after the clean-up; one that does not end it by default
// (ignored, a stop, SIGCONT) is left as it is. The exception is SIGXFSZ, ignored
// so that a file-size limit is a failed write.
TEST(TerminationSignals, EverySignalThatEndsAProgramCleansUpFirst) {
    FixtureTree tree;
    std::vector<int> ended;
    for (int signal = 1; signal <= SIGRTMAX; ++signal) {
        struct sigaction current {};
        if (signal == SIGKILL || signal == SIGSTOP || sigaction(signal, nullptr, &current) != 0) {
            continue;  // no handler can take these
        }
        SCOPED_TRACE("signal " + std::to_string(signal));
        const Ending byDefault = endingOfAChildRaising(signal, false, tree);
        const Ending caught = endingOfAChildRaising(signal, true, tree);
        if (signal == SIGXFSZ) {
            EXPECT_EQ(byDefault.killedBy, SIGXFSZ);
            EXPECT_EQ(caught, Ending{}) << "ignored";
            EXPECT_TRUE(caught.directoryLeft);
            continue;
        }
        EXPECT_EQ(caught, byDefault)
            << "killed by " << caught.killedBy << ", not " << byDefault.killedBy;
        EXPECT_EQ(caught.directoryLeft, byDefault.killedBy == 0) << "removed only when it ends";
        if (caught.killedBy != 0) {
            ended.push_back(signal);
        }
    }
    // Among them those that are easily forgotten.
    for (const int signal : {SIGSYS, SIGTRAP, SIGSTKFLT, SIGPWR, SIGIO, SIGRTMIN, SIGRTMAX}) {
        EXPECT_NE(std::find(ended.begin(), ended.end(), signal), ended.end()) << signal;
    }
}

// Faults the program itself makes, as a fault in its own code would.
__attribute__((no_sanitize("undefined"))) void writeThroughNull() {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}
__attribute__((no_sanitize("undefined"))) void divideByZero() {
    volatile int dividend = 7;
    volatile int zero = 0;
    volatile int quotient = dividend / zero;
    (void)quotient;
}
// NOLINTNEXTLINE(misc-no-recursion): it recurses until the stack runs out
int recurseDeeply(int depth) {
    std::array<volatile char, 1024> frame{};
    frame[0] = static_cast<char>(depth);
    return (depth < (1 << 30) ? recurseDeeply(depth + 1) : 0) + frame[0];
}
void readBeyondAMappedFile(const FixtureTree& tree) {
    const int fd = open(tree.writeFile("short", "x").c_str(), O_RDWR);
    const long page = sysconf(_SC_PAGESIZE);
    auto* mapped = static_cast<volatile char*>(
        mmap(nullptr, static_cast<std::size_t>(2 * page), PROT_READ, MAP_SHARED, fd, 0));
    (void)mapped[page];
}

// A fault in the program ends it by the fault's signal after the clean-up; also
// when the stack has run out.
TEST(TerminationSignals, AFaultEndsTheProgramByItsSignalAfterTheCleanUp) {
    FixtureTree tree;
    struct Fault {
        std::string name;
        int signal;
        std::function<void()> act;
    };
    const std::vector<Fault> faults = {
        {"null", SIGSEGV, writeThroughNull},
        {"stack", SIGSEGV, [] { recurseDeeply(0); }},
        {"division", SIGFPE, divideByZero},
        {"trap", SIGILL, [] { __builtin_trap(); }},  // an undefined instruction
        {"mapping", SIGBUS, [&tree] { readBeyondAMappedFile(tree); }},
        {"abort", SIGABRT, [] { std::abort(); }},
    };
    for (const Fault& fault : faults) {
        const Ending ending = endingOfAChild(tree, fault.name, true, fault.act);
        EXPECT_EQ(ending.killedBy, fault.signal) << fault.name;
        EXPECT_FALSE(ending.directoryLeft) << fault.name;
    }
}

// An ending signal that comes while the clean-up runs waits for it: here the
// terminal to give back is a pipe nobody reads, so that giving it back raises
// SIGPIPE; the program still removes its directory and ends by the signal that
// came first.
TEST(TerminationSignals, ASignalDuringTheCleanUpWaitsForIt) {
    FixtureTree tree;
    const Ending ending = endingOfAChild(tree, "meanwhile", true, [] {
        std::array<int, 2> pipeEnds{};
        if (pipe(pipeEnds.data()) != 0) {
            _exit(1);
        }
        close(pipeEnds[0]);
        exitCleanup::addTerminal(pipeEnds[1], termios{}, "\x1b[?1049l");
        raise(SIGQUIT);
    });
    EXPECT_EQ(ending.killedBy, SIGQUIT);
    EXPECT_FALSE(ending.directoryLeft);
}

TEST(TerminationSignals, TheFirstIsNotedForACleanEnd) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        EXPECT_EXIT(
            {
                catchTerminationSignals();
                raise(signal);
                std::exit(pendingTerminationSignal() == signal ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << signal;
    }
}

// What the program was started with ignoring (nohup, trap '' HUP) stays ignored;
// a fault is caught all the same.
TEST(TerminationSignals, ASignalIgnoredBeforeStaysIgnored) {
    FixtureTree tree;
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGPIPE}) {
        const Ending ending =
            endingOfAChild(tree, "ignored" + std::to_string(signal), false, [signal] {
                ::signal(signal, SIG_IGN);
                catchTerminationSignals();
                raise(signal);
                raise(signal);
            });
        EXPECT_EQ(ending.killedBy, 0) << signal;
    }
    const Ending fault = endingOfAChild(tree, "ignoredfault", true, [] {
        ::signal(SIGSEGV, SIG_IGN);
        catchTerminationSignals();
        raise(SIGSEGV);
    });
    EXPECT_EQ(fault.killedBy, SIGSEGV);
    EXPECT_FALSE(fault.directoryLeft);
}

TEST(TerminationSignals, ASecondOneEndsTheProgramAtOnce) {
    EXPECT_EXIT(
        {
            catchTerminationSignals();
            raise(SIGTERM);
            raise(SIGTERM);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

// Installs handlers of a library caller's own, catches, restores: true when the
// catch replaced those of the ending signals and the restore put all back.
bool callersHandlersComeBack() {
    const std::vector<int> signals = {SIGINT, SIGQUIT,  SIGSEGV,  SIGSYS,  SIGIO,
                                      SIGPWR, SIGRTMIN, SIGRTMAX, SIGXFSZ, SIGTSTP};
    for (const int signal : signals) {
        ::signal(signal, callersHandler);
    }
    const SignalHandlers before = currentSignalHandlers();
    catchTerminationSignals();
    bool allCaught = true;
    for (const int signal : signals) {
        allCaught = allCaught && (signal == SIGTSTP || handlerOf(signal) != callersHandler);
    }
    restoreSignalHandlers(before);
    bool allBack = true;
    for (const int signal : signals) {
        allBack = allBack && handlerOf(signal) == callersHandler;
    }
    return allCaught && allBack;
}

TEST(TerminationSignals, TheHandlersBeforeComeBack) {
    EXPECT_EXIT(std::exit(callersHandlersComeBack() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(TerminationSignals, ANewCatchForgetsASignalNotedBefore) {
    EXPECT_EXIT(
        {
            catchTerminationSignals();
            raise(SIGINT);
            catchTerminationSignals();
            std::exit(pendingTerminationSignal() == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace fileopen::test
