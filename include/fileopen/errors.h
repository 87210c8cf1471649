// The failures a program that opens the dialog may meet, each with a message a
// user can read. All of them are fileopen::Error, so one catch takes them all.
#pragma once

#include <stdexcept>
#include <string>

#include "fileopen/api.h"

namespace fileopen {

// Every failure the library reports; what() is a message a user can read.
class FILEOPEN_API Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A failure that ends the dialog: the error trap did not pass it over. code() is
// the DOS error code; what() is the standard error report's text.
class FILEOPEN_API FatalError : public Error {
  public:
    explicit FatalError(int code);
    int code() const { return code_; }

  private:
    int code_;
};

// No private scratch directory can be made in the temporary directory (missing,
// not writable, writable by others without the sticky bit, or too long for the
// command lines that name it). Thrown before anything of the dialog is drawn.
// what() is "cannot create a private scratch directory in VARIABLE=VALUE: REASON
// (FIX)".
class FILEOPEN_API ScratchDirectoryError : public Error {
  public:
    // `variable` is the variable that named the directory: "TEMP", "TMP", or
    // "TMPDIR" for TEMP's default; "" when none did ("/tmp", "C:\"). `tempDir` is
    // its value as it is set; `fix` what the user can do ("" for nothing said).
    ScratchDirectoryError(const std::string& variable, const std::string& tempDir,
                          const std::string& reason, const std::string& fix = "");
    const std::string& variable() const { return variable_; }
    const std::string& tempDir() const { return tempDir_; }
    const std::string& reason() const { return reason_; }
    const std::string& fix() const { return fix_; }

  private:
    std::string variable_;
    std::string tempDir_;
    std::string reason_;
    std::string fix_;
};

// The program was asked to end (SIGINT, SIGTERM, SIGHUP) while the dialog waited
// for a key. The dialog has removed its scratch files; the caller gives the
// terminal back and ends.
class FILEOPEN_API TerminationRequest : public Error {
  public:
    explicit TerminationRequest(int signal);
    int signal() const { return signal_; }

  private:
    int signal_;
};

// There is no terminal to show the screen on (or it cannot be used).
class FILEOPEN_API NoTerminalError : public Error {
  public:
    using Error::Error;
};

// A DOSDRIVES value that cannot be used; what() is one line naming the entry.
class FILEOPEN_API DriveTableError : public Error {
  public:
    using Error::Error;
};

// A title, mask or start directory the dialog cannot open with; what() is one
// line naming it and what is wrong.
class FILEOPEN_API OptionError : public Error {
  public:
    using Error::Error;
};

}  // namespace fileopen
