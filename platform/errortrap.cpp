#include "platform/errortrap.h"

namespace fileopen {

int lastError = 0;

namespace {

bool trapOn = false;

}  // namespace

FatalError::FatalError(int code) : Error(errorReportText(code)), code_(code) {}

void switchOnErrorTrap() {
    trapOn = true;
}

bool errorTrapIsOn() {
    return trapOn;
}

void resetErrorTrap() {
    trapOn = false;
    lastError = 0;
}

void errorTrap(int code) {
    if (!trapOn) {
        throw FatalError(code);
    }
    lastError = code;
    if (code > lastFatalCode) {
        return;
    }
    trapOn = false;
    throw FatalError(code);
}

std::string errorReportText(int code) {
    return std::string(dosErrorMessage(code)) + " (error " + std::to_string(code) + ")";
}

}  // namespace fileopen
