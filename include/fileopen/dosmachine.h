// The emulated DOS machine: drives over host directories, the current drive and the
// current directory of every drive, DOS file services and the built-in command
// interpreter. Every service reports a failure to the error trap with its DOS error
// code and then delivers nothing (an empty optional, or no effect).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fileopen/drivetable.h"

namespace fileopen {

using Environment = std::map<std::string, std::string>;

// The host process environment as a map.
Environment hostEnvironment();

class DosMachine {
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
    ~DosMachine();

    void setScreenOutput(ScreenOutput output);

    // Command interpreter: COMSPEC names it ("\COMMAND.COM" when unset); runs one
    // command line ("/C" semantics) and waits for it. Over 124 characters, or an
    // interpreter that cannot be started: error 5.
    void runCommand(std::string_view commandLine);

    // True when the last command line that runCommand ran failed: the interpreter
    // gave a message (such as "File not found" or "Bad command or file name"), or
    // could not run the line at all. What the command wrote is not changed by it.
    bool lastCommandFailed() const { return lastCommandFailed_; }

    // Text and record files, addressed by file number (1 and up). An operation on
    // a number that is not open is error 52.
    std::optional<int> openForReading(std::string_view path);
    std::optional<int> openForWriting(std::string_view path);
    std::optional<int> openForRecords(std::string_view path);
    std::optional<std::string> readItem(int file);
    std::optional<std::string> readLine(int file);
    void writeLine(int file, std::string_view text);
    void writeText(int file, std::string_view text);
    bool atEnd(int file);
    void seekTo(int file, std::int64_t position);  // byte position from 1
    std::optional<std::string> readBytes(int file, int count);
    std::optional<std::int64_t> fileLength(int file);
    void closeFile(int file);
    void deleteFile(std::string_view path);

    // DOS Change Directory: the current directory of the drive the path names.
    void changeDirectory(std::string_view path);
    // DOS Get Current Directory for the default drive: the path without drive and
    // leading backslash ("" at the root).
    std::optional<std::string> getCurrentDirectory();
    // The variable whose name matches exactly, or "". TEMP, TMP and COMSPEC holding
    // absolute host paths are given in DOS form.
    std::string environmentValue(std::string_view name) const;

    // Where environmentValue(name) comes from: the variable and its value as it is
    // set. When neither TEMP nor TMP is set, TEMP comes from the host's TMPDIR
    // (when absolute), else from "/tmp" (variable ""), as far as a drive holds it.
    // Nothing when environmentValue(name) is "".
    struct VariableSource {
        std::string variable;
        std::string value;
    };
    std::optional<VariableSource> environmentSource(std::string_view name) const;

    // A new directory that nobody else can use: created exclusively, readable and
    // writable only by this user. false (after reporting the code) when it cannot be
    // made; error 75 also where others could swap it: in a directory that group or
    // others may write to without the sticky bit, or when something else stands in
    // its place once it is made.
    // It is bound to the path as given: the path reaches it whatever appears beside
    // or above it later, no listing shows it, its files are opened without following
    // links, and it is removed with its files when the machine goes or a signal
    // ends the process.
    bool makePrivateDirectory(std::string_view path);
    // Removes a private directory this machine made, with the files in it; false
    // when there is none of that path or it cannot be removed. Reports nothing to
    // the error trap, so that it can run on any way out.
    bool removePrivateDirectory(std::string_view path);
    // Removes an empty directory.
    void removeDirectory(std::string_view path);

    // The host path a DOS path stands for (no error trap involved).
    std::optional<std::string> hostPathOf(std::string_view path) const;
    // The DOS path of an absolute host path: the drive whose host directory holds it
    // most closely, then the DOS names of its components ("D:\DOCUME~1" for
    // "/home/ann/Documents and Settings"); nothing when no drive holds it.
    std::optional<std::string> dosPathOf(const std::string& hostPath) const;

    char currentDrive() const;

    // The drive letters a program found to answer when it probed this machine
    // ("" until it stores them); kept for as long as the machine lives.
    const std::string& driveLetters() const;
    void setDriveLetters(std::string letters);

    struct State;  // the machine's inner state, shared by its services and interpreter

  private:
    friend struct DosMachineAccess;
    std::unique_ptr<State> state_;
    bool lastCommandFailed_ = false;
};

}  // namespace fileopen
