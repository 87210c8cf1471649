#include "platform/console/signals.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

namespace fileopen {

namespace {

// The one value a signal handler may safely write.
volatile sig_atomic_t noted = 0;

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

// What the stop handler writes, and the terminal library's handler it calls;
// read only by the handler while it is installed.
struct StopWrites {
    int descriptor = -1;
    std::string_view stopping;
    std::string_view continuing;
    struct sigaction library {};
};
StopWrites stopWrites;

void writeAll(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = write(descriptor, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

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
    writeAll(stopWrites.descriptor, stopWrites.stopping);
    stopWrites.library.sa_handler(signal);
    installStopHandler();
    writeAll(stopWrites.descriptor, stopWrites.continuing);
    errno = savedErrno;
}

bool isStopHandler(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == writeAroundStop;
}

}  // namespace

TerminationRequest::TerminationRequest(int signal)
    : std::runtime_error("ended by signal " + std::to_string(signal)), signal_(signal) {}

void catchTerminationSignals() {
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

void writeAroundStops(int descriptor, std::string_view stopping, std::string_view continuing) {
    struct sigaction current {};
    if (sigaction(SIGTSTP, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0 ||
        current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN || isStopHandler(current)) {
        return;
    }
    stopWrites = StopWrites{descriptor, stopping, continuing, current};
    installStopHandler();
}

void stopWritingAroundStops() {
    struct sigaction current {};
    if (sigaction(SIGTSTP, nullptr, &current) == 0 && isStopHandler(current)) {
        sigaction(SIGTSTP, &stopWrites.library, nullptr);
    }
}

}  // namespace fileopen
