#include "platform/console/signals.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/exitcleanup.h"

namespace fileopen {

namespace {

// The values a signal handler may safely write: the request noted, and whether
// the program went on after a stop.
volatile sig_atomic_t noted = 0;
volatile sig_atomic_t resumed = 0;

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
}

void installHandler(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (const int blocked : requestSignals) {
        sigaddset(&action.sa_mask, blocked);
    }
    for (const int blocked : immediateSignals) {
        sigaddset(&action.sa_mask, blocked);
    }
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
    errno = savedErrno;
}

bool isStopHandler(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == writeAroundStop;
}

}  // namespace

TerminationRequest::TerminationRequest(int signal)
    : Error("ended by signal " + std::to_string(signal)), signal_(signal) {}

SignalHandlers currentSignalHandlers() {
    SignalHandlers handlers;
    for (std::size_t i = 0; i < changedSignals.size(); ++i) {
        sigaction(changedSignals[i], nullptr, &handlers.actions[i]);
    }
    return handlers;
}

void restoreSignalHandlers(const SignalHandlers& handlers) {
    for (std::size_t i = 0; i < changedSignals.size(); ++i) {
        sigaction(changedSignals[i], &handlers.actions[i], nullptr);
    }
}

void catchTerminationSignals() {
    noted = 0;
    useAlternateStack();
    for (const int signal : requestSignals) {
        installHandler(signal, noteSignal, 0);  // no SA_RESTART: a waiting poll returns
    }
    for (const int signal : immediateSignals) {
        installHandler(signal, endAtOnce, SA_ONSTACK);
    }
    ::signal(SIGXFSZ, SIG_IGN);
}

int pendingTerminationSignal() {
    return noted;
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
