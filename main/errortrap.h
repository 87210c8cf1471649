// The program's single error trap and the code of the last failure it passed over.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace fileopen {

class Console;

// Code of the last failure the trap received; 0 at program start. Probing steps
// set it to 0, run an operation and read it afterwards.
extern int lastError;

// Codes above this are file, device and path failures that the trap passes over.
constexpr int lastFatalCode = 52;

// A failure that ends the program: thrown by the trap, caught by the program entry,
// which writes the standard error report.
class FatalError : public std::runtime_error {
  public:
    explicit FatalError(int code);
    int code() const { return code_; }

  private:
    int code_;
};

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

// The meaning of an error code as the report names it.
std::string_view errorMeaning(int code);
// The standard error report's text, without the leading line end.
std::string errorReportText(int code);
// Writes the standard error report at the cursor, in light grey on black: a line
// end, then the text.
void writeErrorReport(Console& console, int code);

}  // namespace fileopen
