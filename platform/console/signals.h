// The signals that would end the program: requests to end it (SIGINT, SIGTERM,
// SIGHUP) while it waits for a key, and every other signal whose default action
// ends a program, after which the terminal is given back and the program's own
// directories removed.
#pragma once

#include <signal.h>

#include <string_view>
#include <vector>

#include "fileopen/errors.h"

namespace fileopen {

// The handlers, before, of every signal whose handler the terminal layer and its
// terminal library change (the ending signals, stops, resizes), to put back when
// the terminal is given back.
struct SignalHandler {
    int signal = 0;
    struct sigaction action {};
};
struct SignalHandlers {
    std::vector<SignalHandler> handlers;
};
SignalHandlers currentSignalHandlers();
void restoreSignalHandlers(const SignalHandlers& saved);

// Installs the handlers for every signal whose default action ends the program
// (with or without a core dump): every signal up to SIGRTMAX that a handler can
// take but those ignored by default (SIGCHLD, SIGURG, SIGWINCH), the stops
// (SIGTSTP, SIGTTIN, SIGTTOU) and SIGCONT.
// - SIGINT, SIGTERM, SIGHUP: the first one is only noted; a console's pollKey then
//   throws TerminationRequest, so that the dialog removes its scratch files and the
//   terminal is given back. A second one, when the program did not get there,
//   ends it at once. A signal noted before, which an earlier caller has answered,
//   is forgotten.
// - SIGXFSZ is ignored, so that a file-size limit is the write failure it is.
// - Every other one ends it at once: SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2,
//   SIGIO, the real-time signals and the rest, and the faults SIGSEGV, SIGBUS,
//   SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT.
// Ending at once first undoes what exitCleanup holds (the terminal given back, the
// private directories removed), then the signal takes its default action, with a
// core dump where that gives one. Ending signals that arrive meanwhile wait.
void catchTerminationSignals();
// The signal noted since the handlers were installed, 0 when none.
int pendingTerminationSignal();

// The descriptor that the handlers of the signals a wait for a key answers write
// a byte to (see inputwait.h): a request to end (once noted), a resize, going on
// after a stop. -1: none.
void wakeOnSignals(int descriptor);
// A resize (SIGWINCH) wakes the wait too: the handler in place, the terminal
// library's, is called first, as before. SIGWINCH is put back with the others by
// restoreSignalHandlers.
void catchResizes();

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
