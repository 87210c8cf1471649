// Requests to end the program (SIGINT, SIGTERM, SIGHUP) while it waits for a key.
#pragma once

#include <stdexcept>

namespace fileopen {

// Thrown by a console's pollKey once the program has been asked to end, so that
// the dialog can remove its scratch files and the terminal can be given back.
class TerminationRequest : public std::runtime_error {
  public:
    explicit TerminationRequest(int signal);
    int signal() const { return signal_; }

  private:
    int signal_;
};

// Installs handlers for SIGINT, SIGTERM and SIGHUP that only note the first
// signal; a second one ends the program at once, as if no handler were there.
void catchTerminationSignals();
// The signal noted since the handlers were installed, 0 when none.
int pendingTerminationSignal();

}  // namespace fileopen
