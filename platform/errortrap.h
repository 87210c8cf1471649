// The error trap of a DOS machine, which every failing service of the machine
// reports to, and the text of the standard error report.
#pragma once

#include <string>

#include "fileopen/errors.h"
#include "platform/doserrors.h"

namespace fileopen {

// Codes above this are file, device and path failures that the trap passes over.
constexpr int lastFatalCode = dosError::badFileNumber;

// One machine's trap; each machine has its own, so machines on different threads
// do not share a failure.
struct ErrorTrap {
    // Code of the last failure the trap received; 0 when the machine is made.
    // Probing steps set it to 0, run an operation and read it afterwards.
    int lastError = 0;
    // Off until a program switches it on (the dialog does, as its first step, and
    // leaves it on); a fatal failure switches it off.
    bool on = false;

    // Every failing service of the machine reports its code here. The trap records
    // it in lastError; a code above 52 returns (the operation then delivers nothing
    // and its caller goes on with the next step), any other code, or any failure
    // while the trap is off, throws FatalError.
    void report(int code);
};

// The standard error report's text, without the leading line end.
std::string errorReportText(int code);

}  // namespace fileopen
