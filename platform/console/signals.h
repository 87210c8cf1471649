// Requests to end the program (SIGINT, SIGTERM, SIGHUP) while it waits for a key.
#pragma once

#include "fileopen/errors.h"

namespace fileopen {

// Installs handlers for SIGINT, SIGTERM and SIGHUP that only note the first
// signal; a second one ends the program at once, as if no handler were there.
// A console's pollKey then throws TerminationRequest, so that the dialog can
// remove its scratch files and the terminal can be given back.
void catchTerminationSignals();
// The signal noted since the handlers were installed, 0 when none.
int pendingTerminationSignal();

}  // namespace fileopen
