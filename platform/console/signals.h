// The signals that would end the program: requests to end it (SIGINT, SIGTERM,
// SIGHUP) while it waits for a key, and every other ending signal, after which
// the terminal is given back and the program's own directories removed.
#pragma once

#include <signal.h>

#include <array>
#include <cstddef>
#include <string_view>

#include "fileopen/errors.h"

namespace fileopen {

// Signals that ask the program to end: noted, and answered at the next key wait.
inline constexpr std::array<int, 3> requestSignals{SIGINT, SIGTERM, SIGHUP};
// Signals that end it at once, after the clean-up.
inline constexpr std::array<int, 13> immediateSignals{SIGQUIT, SIGPIPE,   SIGALRM, SIGUSR1, SIGUSR2,
                                                      SIGXCPU, SIGVTALRM, SIGPROF, SIGSEGV, SIGBUS,
                                                      SIGFPE,  SIGILL,    SIGABRT};
// The others whose handlers change: stops, resizes, the file-size limit.
inline constexpr std::array<int, 3> otherChangedSignals{SIGTSTP, SIGWINCH, SIGXFSZ};

// The signals whose handlers the terminal layer and its terminal library change,
// to put back when the terminal is given back.
inline constexpr auto changedSignals = [] {
    std::array<int, requestSignals.size() + immediateSignals.size() + otherChangedSignals.size()>
        all{};
    std::size_t at = 0;
    for (const int signal : requestSignals) {
        all[at++] = signal;
    }
    for (const int signal : immediateSignals) {
        all[at++] = signal;
    }
    for (const int signal : otherChangedSignals) {
        all[at++] = signal;
    }
    return all;
}();
struct SignalHandlers {
    std::array<struct sigaction, changedSignals.size()> actions{};
};
SignalHandlers currentSignalHandlers();
void restoreSignalHandlers(const SignalHandlers& handlers);

// Installs the handlers for every signal that would end the program.
// - SIGINT, SIGTERM, SIGHUP: the first one is only noted; a console's pollKey then
//   throws TerminationRequest, so that the dialog removes its scratch files and the
//   terminal is given back. A second one, when the program did not get there,
//   ends it at once. A signal noted before, which an earlier caller has answered,
//   is forgotten.
// - SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF and the
//   faults SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT end it at once.
// Ending at once first undoes what exitCleanup holds (the terminal given back, the
// private directories removed), then the signal takes its default action, with a
// core dump where that gives one. Ending signals that arrive meanwhile wait.
// SIGXFSZ is ignored, so that a file-size limit is the write failure it is.
void catchTerminationSignals();
// The signal noted since the handlers were installed, 0 when none.
int pendingTerminationSignal();

// While the program is stopped (Ctrl+Z, SIGTSTP) the terminal is the shell's:
// `stopping` is written to the descriptor before the terminal library's own
// handler gives the terminal back and stops the program, `continuing` once the
// program goes on. Only where such a handler is installed; the texts must outlive
// the call to stopWritingAroundStops, which leaves the library's handler alone.
void writeAroundStops(int descriptor, std::string_view stopping, std::string_view continuing);
void stopWritingAroundStops();
// True once after the program went on from a stop: what the terminal shows then is
// not known (the terminal library redraws it as it knows it).
bool takeResumedFromStop();

}  // namespace fileopen
