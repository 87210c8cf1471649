/*
 * Decides whether an error code is only recorded or thrown as a FatalError, and words the report
 * for it. The trap switch and lastError are shared by the whole process, so a caller turns the
 * trap on before the steps whose errors it wants to read from lastError.
 */
#include "main/errortrap.h"

#include <array>
#include <utility>

#include "platform/console.h"

namespace fileopen {

int lastError = 0;

namespace {

bool trapOn = false;

constexpr std::array<std::pair<int, std::string_view>, 19> meanings{{
    {5, "Illegal function call"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {14, "Out of string space"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {57, "Device I/O error"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {64, "Bad file name"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {72, "Disk-media error"},
    {75, "Path/File access error"},
    {76, "Path not found"},
}};

}  // namespace

FatalError::FatalError(int code) : std::runtime_error(errorReportText(code)), code_(code) {}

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

// With the trap off, any code throws and lastError keeps its old value. With it on, the code is
// stored first, and codes up to lastFatalCode still throw.
void errorTrap(int code) {
    if (!trapOn) {
        throw FatalError(code);
    }
    lastError = code;
    if (code > lastFatalCode) {
        return;
    }
    // The trap stays off after this throw, so the next error throws too, whatever its code, until
    // switchOnErrorTrap is called again.
    trapOn = false;
    throw FatalError(code);
}

std::string_view errorMeaning(int code) {
    for (const auto& [number, meaning] : meanings) {
        if (number == code) {
            return meaning;
        }
    }
    return "Unprintable error";
}

// 53 gives "File not found (error 53)"; an unlisted 99 gives "Unprintable error (error 99)".
std::string errorReportText(int code) {
    return std::string(errorMeaning(code)) + " (error " + std::to_string(code) + ")";
}

void writeErrorReport(Console& console, int code) {
    // In the program's own colours: the failing step may have left text and
    // background equal, which would hide the report.
    console.setColour(7, 0);
    console.printLine("");
    console.printLine(errorReportText(code));
}

}  // namespace fileopen
