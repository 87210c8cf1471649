// The DOS error codes that every platform operation fails with, and what each
// means in the standard error report.
#pragma once

#include <array>
#include <string_view>

namespace fileopen {

namespace dosError {
constexpr int none = 0;
constexpr int illegalFunctionCall = 5;  // an argument outside its allowed range
constexpr int overflow = 6;
constexpr int outOfMemory = 7;
constexpr int outOfStringSpace = 14;
constexpr int badFileNumber = 52;  // a file number that is not open
constexpr int fileNotFound = 53;
constexpr int badFileMode = 54;
constexpr int fileAlreadyOpen = 55;
constexpr int deviceIoError = 57;
constexpr int diskFull = 61;
constexpr int inputPastEnd = 62;
constexpr int badFileName = 64;
constexpr int tooManyFiles = 67;
constexpr int deviceUnavailable = 68;
constexpr int permissionDenied = 70;
constexpr int diskNotReady = 71;
constexpr int diskMediaError = 72;
constexpr int accessDenied = 75;
constexpr int pathNotFound = 76;
}  // namespace dosError

struct DosErrorMeaning {
    int code;
    std::string_view message;
};

inline constexpr std::array<DosErrorMeaning, 19> dosErrorMeanings{{
    {dosError::illegalFunctionCall, "Illegal function call"},
    {dosError::overflow, "Overflow"},
    {dosError::outOfMemory, "Out of memory"},
    {dosError::outOfStringSpace, "Out of string space"},
    {dosError::badFileNumber, "Bad file name or number"},
    {dosError::fileNotFound, "File not found"},
    {dosError::badFileMode, "Bad file mode"},
    {dosError::fileAlreadyOpen, "File already open"},
    {dosError::deviceIoError, "Device I/O error"},
    {dosError::diskFull, "Disk full"},
    {dosError::inputPastEnd, "Input past end of file"},
    {dosError::badFileName, "Bad file name"},
    {dosError::tooManyFiles, "Too many files"},
    {dosError::deviceUnavailable, "Device unavailable"},
    {dosError::permissionDenied, "Permission denied"},
    {dosError::diskNotReady, "Disk not ready"},
    {dosError::diskMediaError, "Disk-media error"},
    {dosError::accessDenied, "Path/File access error"},
    {dosError::pathNotFound, "Path not found"},
}};

// The meaning of a code as the report names it; "Unprintable error" for a code
// outside the table.
constexpr std::string_view dosErrorMessage(int code) {
    for (const DosErrorMeaning& meaning : dosErrorMeanings) {
        if (meaning.code == code) {
            return meaning.message;
        }
    }
    return "Unprintable error";
}

}  // namespace fileopen
