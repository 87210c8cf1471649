// The emulated DOS machine: drives over host directories, the current drive and the
// current directory of every drive, and the built-in command interpreter. The
// dialog runs on it; drive and directory changes made there stay with the machine.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fileopen/api.h"
#include "fileopen/drivetable.h"

namespace fileopen {

using Environment = std::map<std::string, std::string>;

// The host process environment as a map.
FILEOPEN_API Environment hostEnvironment();

class FILEOPEN_API DosMachine {
  public:
    // Where the screen output of a command goes (characters only, code page 437).
    using ScreenOutput = std::function<void(std::string_view)>;

    // The current drive and directory start from the host working directory: the
    // drive whose host directory holds it most closely, else C:, else the first drive.
    DosMachine(DriveTable drives, Environment environment, const std::string& hostWorkingDirectory);
    // The machine as the program makes it: DOSDRIVES (or the default table), the
    // host environment and working directory. Throws DriveTableError.
    static DosMachine fromHost();

    DosMachine(DosMachine&& other) noexcept;
    DosMachine& operator=(DosMachine&& other) noexcept;
    // Removes the private directories the dialog made on this machine, should any
    // be left.
    ~DosMachine();

    void setScreenOutput(ScreenOutput output);

    // Command interpreter: COMSPEC names it ("\COMMAND.COM" when unset); runs one
    // command line ("/C" semantics) and waits for it. Over 124 characters, or an
    // interpreter that cannot be started: FatalError 5.
    void runCommand(std::string_view commandLine);

    // True when the last command line that runCommand ran failed: the interpreter
    // gave a message (such as "File not found" or "Bad command or file name"), or
    // could not run the line at all. What the command wrote is not changed by it.
    bool lastCommandFailed() const;

    // The host path a DOS path stands for.
    std::optional<std::string> hostPathOf(std::string_view path) const;
    // The DOS path of an absolute host path: the drive whose host directory holds it
    // most closely, then the DOS names of its components ("D:\DOCUME~1" for
    // "/home/ann/Documents and Settings"); nothing when no drive holds it.
    std::optional<std::string> dosPathOf(const std::string& hostPath) const;

    // The current drive's letter; the dialog leaves it where the user went.
    char currentDrive() const;

  protected:
    // The machine itself (drives, open files, environment, error trap), complete
    // only inside the library, whose DOS services reach it here.
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fileopen
