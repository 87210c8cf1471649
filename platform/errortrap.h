// The program's single error trap and the code of the last failure it passed over.
#pragma once

#include <string>

#include "fileopen/errors.h"
#include "platform/doserrors.h"

namespace fileopen {

// Code of the last failure the trap received; 0 at program start. Probing steps
// set it to 0, run an operation and read it afterwards.
extern int lastError;

// Codes above this are file, device and path failures that the trap passes over.
constexpr int lastFatalCode = dosError::badFileNumber;

void switchOnErrorTrap();
bool errorTrapIsOn();
// Back to the state at program start: trap off, lastError 0. For tests and for
// a program that has reported a failure and goes on.
void resetErrorTrap();

// Every failing operation of the platform reports its code here. The trap records
// it in lastError; a code above 52 returns (the operation then delivers nothing and
// its caller goes on with the next step), any other code, or any failure while the
// trap is off, throws FatalError.
void errorTrap(int code);

// The standard error report's text, without the leading line end.
std::string errorReportText(int code);

}  // namespace fileopen
