// Requests to end the program (SIGINT, SIGTERM, SIGHUP) while it waits for a key.
#pragma once

#include <signal.h>

#include <array>

#include "fileopen/errors.h"

namespace fileopen {

// The handlers of the signals that the terminal layer and its terminal library
// change (SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGWINCH), to put back afterwards.
struct SignalHandlers {
    std::array<struct sigaction, 5> actions{};
};
SignalHandlers currentSignalHandlers();
void restoreSignalHandlers(const SignalHandlers& handlers);

// Installs handlers for SIGINT, SIGTERM and SIGHUP that only note the first
// signal; a second one ends the program at once, as if no handler were there.
// A signal noted before, which an earlier caller has answered, is forgotten.
// A console's pollKey then throws TerminationRequest, so that the dialog can
// remove its scratch files and the terminal can be given back.
void catchTerminationSignals();
// The signal noted since the handlers were installed, 0 when none.
int pendingTerminationSignal();

}  // namespace fileopen
