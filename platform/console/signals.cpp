#include "platform/console/signals.h"

#include <signal.h>

#include <string>

namespace fileopen {

namespace {

// The one value a signal handler may safely write.
volatile sig_atomic_t noted = 0;

constexpr std::array<int, 5> changedSignals = {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGWINCH};

// The first request is noted, for the program to end cleanly at its next wait for
// a key; a second one, when the program did not get there, ends it at once.
extern "C" void noteSignal(int signal) {
    if (noted != 0) {
        ::signal(signal, SIG_DFL);
        raise(signal);
        return;
    }
    noted = signal;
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
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a waiting poll returns at once
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

int pendingTerminationSignal() {
    return noted;
}

}  // namespace fileopen
