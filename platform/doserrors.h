// DOS error codes of the file, path and device services, and how host failures
// (errno values) translate into them.
#pragma once

namespace fileopen {

namespace dosError {
constexpr int none = 0;
constexpr int illegalFunctionCall = 5;
constexpr int badFileNumber = 52;
constexpr int fileNotFound = 53;
constexpr int badFileMode = 54;
constexpr int deviceIoError = 57;
constexpr int diskFull = 61;
constexpr int inputPastEnd = 62;
constexpr int badFileName = 64;
constexpr int tooManyFiles = 67;
constexpr int permissionDenied = 70;
constexpr int diskNotReady = 71;
constexpr int accessDenied = 75;
constexpr int pathNotFound = 76;
}  // namespace dosError

// The code for a host failure on a file the operation names (a missing file is 53).
int dosCodeForFile(int hostErrno);
// The code for a host failure on a directory (a missing directory is 76).
int dosCodeForDirectory(int hostErrno);

}  // namespace fileopen
