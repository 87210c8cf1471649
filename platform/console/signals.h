// Requests to end the program (SIGINT, SIGTERM, SIGHUP) while it waits for a key.
#pragma once

#include <string_view>

#include "fileopen/errors.h"

namespace fileopen {

// Installs handlers for SIGINT, SIGTERM and SIGHUP that only note the first
// signal; a second one ends the program at once, as if no handler were there.
// A console's pollKey then throws TerminationRequest, so that the dialog can
// remove its scratch files and the terminal can be given back.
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

}  // namespace fileopen
