/*
 * Decides whether a reported failure returns to its caller or throws FatalError carrying the
 * report text.
 */
#include "platform/errortrap.h"

namespace fileopen {

FatalError::FatalError(int code) : Error(errorReportText(code)), code_(code) {}

void ErrorTrap::report(int code) {
    if (!on) {
        // lastError keeps its earlier value here; codes are recorded only while the trap is on.
        throw FatalError(code);
    }
    lastError = code;
    if (code > lastFatalCode) {
        return;
    }
    on = false;
    throw FatalError(code);
}

std::string errorReportText(int code) {
    return std::string(dosErrorMessage(code)) + " (error " + std::to_string(code) + ")";
}

}  // namespace fileopen
