#include "platform/console/signals.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/exitcleanup.h"

namespace fileopen {

namespace {

// Signals that ask the program to end: noted, and answered at the next key wait.
constexpr std::array<int, 3> requestSignals{SIGINT, SIGTERM, SIGHUP};
// The signals whose default action is not to end the program: to be ignored, to
// stop it or to let it go on; and the two that no handler can take. Every other
// signal ends a program by default, with or without a core dump.
constexpr std::array<int, 9> notEndingSignals{SIGCHLD, SIGURG,  SIGWINCH, SIGCONT, SIGTSTP,
                                              SIGTTIN, SIGTTOU, SIGKILL,  SIGSTOP};
// Ending by default, but ignored here: a file-size limit is then a failed write.
constexpr int ignoredSignal = SIGXFSZ;
// Signals a program's own fault raises: caught whatever they were set to, since
// going on after one that is ignored is undefined.
constexpr std::array<int, 7> faultSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL,
                                          SIGTRAP, SIGSYS, SIGABRT};
// Not ending, but changed by the terminal library: stops and resizes.
constexpr std::array<int, 2> libraryChangedSignals{SIGTSTP, SIGWINCH};

template <std::size_t size>
bool isOneOf(int signal, const std::array<int, size>& signals) {
    return std::find(signals.begin(), signals.end(), signal) != signals.end();
}

// Every signal number this process may install a handler for whose default
// action ends it. Numbers the C library keeps for itself are refused by
// sigaction and left out.
std::vector<int> endingSignals() {
    std::vector<int> signals;
    for (int signal = 1; signal <= SIGRTMAX; ++signal) {
        struct sigaction current {};
        if (!isOneOf(signal, notEndingSignals) && sigaction(signal, nullptr, &current) == 0) {
            signals.push_back(signal);
        }
    }
    return signals;
}

// The values a signal handler may safely write: the request noted, and whether
// the program went on after a stop.
volatile sig_atomic_t noted = 0;
volatile sig_atomic_t resumed = 0;
// Where the handlers write to wake a wait for a key, -1 nowhere.
volatile sig_atomic_t wakeDescriptor = -1;

// One byte is enough: a full pipe has a wake waiting already.
void wakeTheWait() {
    const int descriptor = wakeDescriptor;
    if (descriptor < 0) {
        return;
    }
    const int savedErrno = errno;
    const char byte = 0;
    if (write(descriptor, &byte, 1) < 0) {
        // Full: the wait wakes all the same.
    }
    errno = savedErrno;
}

// Room to run the handler on when the stack itself has run out.
constexpr std::size_t alternateStackSize = std::size_t{64} * 1024;
alignas(16) std::array<char, alternateStackSize> alternateStack;

// Gives the terminal back, removes the program's own directories, and lets the
// signal do what it does by default.
extern "C" void endAtOnce(int signal) {
    exitCleanup::runAll();
    ::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
}

// The first request is noted, for the program to end cleanly at its next wait for
// a key; a second one, when the program did not get there, ends it at once.
extern "C" void noteSignal(int signal) {
    if (noted != 0) {
        endAtOnce(signal);
        return;
    }
    noted = signal;
    wakeTheWait();
}

// A signal that whoever started the program chose to ignore (nohup, trap '' HUP)
// stays ignored.
bool ignoredByTheCaller(int signal) {
    struct sigaction current {};
    return !isOneOf(signal, faultSignals) && sigaction(signal, nullptr, &current) == 0 &&
           (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN;
}

// While a handler runs, every other ending signal waits.
void installHandler(int signal, void (*handler)(int), int flags, const sigset_t& ending) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_mask = ending;
    action.sa_flags = flags;
    sigaction(signal, &action, nullptr);
}

void useAlternateStack() {
    stack_t stack{};
    stack.ss_sp = alternateStack.data();
    stack.ss_size = alternateStack.size();
    sigaltstack(&stack, nullptr);
}

// What the stop handler writes, and the terminal library's handler it calls;
// read only by the handler while it is installed.
struct StopWrites {
    int descriptor = -1;
    std::string_view stopping;
    std::string_view continuing;
    struct sigaction library {};
};
StopWrites stopWrites;

extern "C" void writeAroundStop(int signal);

void installStopHandler() {
    struct sigaction action {};
    action.sa_handler = writeAroundStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGTSTP, &action, nullptr);
}

// The library's handler stops the program and returns once it goes on; it may
// have put itself back in place of this one by then.
extern "C" void writeAroundStop(int signal) {
    const int savedErrno = errno;
    exitCleanup::writeAll(stopWrites.descriptor, stopWrites.stopping);
    stopWrites.library.sa_handler(signal);
    installStopHandler();
    exitCleanup::writeAll(stopWrites.descriptor, stopWrites.continuing);
    resumed = 1;
    wakeTheWait();
    errno = savedErrno;
}

bool isStopHandler(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == writeAroundStop;
}

// The resize handler that was in place (the terminal library's); read only by the
// handler while it is installed.
struct sigaction resizesBefore {};

extern "C" void wakeOnResize(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    if ((resizesBefore.sa_flags & SA_SIGINFO) != 0) {
        resizesBefore.sa_sigaction(signal, info, context);
    } else if (resizesBefore.sa_handler != SIG_DFL && resizesBefore.sa_handler != SIG_IGN) {
        resizesBefore.sa_handler(signal);
    }
    wakeTheWait();
    errno = savedErrno;
}

}  // namespace

TerminationRequest::TerminationRequest(int signal)
    : Error("ended by signal " + std::to_string(signal)), signal_(signal) {}

SignalHandlers currentSignalHandlers() {
    std::vector<int> changed = endingSignals();
    changed.insert(changed.end(), libraryChangedSignals.begin(), libraryChangedSignals.end());
    SignalHandlers saved;
    for (const int signal : changed) {
        SignalHandler handler{signal, {}};
        sigaction(signal, nullptr, &handler.action);
        saved.handlers.push_back(handler);
    }
    return saved;
}

void restoreSignalHandlers(const SignalHandlers& saved) {
    for (const SignalHandler& handler : saved.handlers) {
        sigaction(handler.signal, &handler.action, nullptr);
    }
}

void catchTerminationSignals() {
    noted = 0;
    useAlternateStack();
    const std::vector<int> ending = endingSignals();
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal : ending) {
        sigaddset(&blocked, signal);
    }
    for (const int signal : ending) {
        if (ignoredByTheCaller(signal)) {
            continue;
        }
        if (signal == ignoredSignal) {
            ::signal(signal, SIG_IGN);
        } else if (isOneOf(signal, requestSignals)) {
            // No SA_RESTART: a waiting poll returns.
            installHandler(signal, noteSignal, 0, blocked);
        } else {
            installHandler(signal, endAtOnce, SA_ONSTACK, blocked);
        }
    }
}

int pendingTerminationSignal() {
    return noted;
}

void wakeOnSignals(int descriptor) {
    wakeDescriptor = descriptor;
}

void catchResizes() {
    struct sigaction current {};
    if (sigaction(SIGWINCH, nullptr, &current) != 0 ||
        ((current.sa_flags & SA_SIGINFO) != 0 && current.sa_sigaction == wakeOnResize)) {
        return;
    }
    resizesBefore = current;
    struct sigaction action {};
    action.sa_sigaction = wakeOnResize;
    sigemptyset(&action.sa_mask);
    // The wait is woken through the pipe, so other calls need not be cut short.
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigaction(SIGWINCH, &action, nullptr);
}

void writeAroundStops(int descriptor, std::string_view stopping, std::string_view continuing) {
    struct sigaction current {};
    if (sigaction(SIGTSTP, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0 ||
        current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN || isStopHandler(current)) {
        return;
    }
    stopWrites = StopWrites{descriptor, stopping, continuing, current};
    installStopHandler();
}

bool takeResumedFromStop() {
    const bool wasResumed = resumed != 0;
    resumed = 0;
    return wasResumed;
}

void stopWritingAroundStops() {
    struct sigaction current {};
    if (sigaction(SIGTSTP, nullptr, &current) == 0 && isStopHandler(current)) {
        sigaction(SIGTSTP, &stopWrites.library, nullptr);
    }
}

}  // namespace fileopen
