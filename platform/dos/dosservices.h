// The DOS services of one emulated machine, which the dialog and doscmd call and
// the public DosMachine does not show: text and record files by number, directory
// changes and private directories, the environment, and the drive letters a
// program probed. Every service reports a failure to the error trap with its DOS
// error code and then delivers nothing (an empty optional, or no effect), when the
// trap passes it over.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fileopen/dosmachine.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/dos/filetable.h"
#include "platform/errortrap.h"

namespace fileopen {

class DosServices {
  public:
    // As DosMachine's constructor.
    DosServices(DriveTable drives, Environment environment,
                const std::string& hostWorkingDirectory);
    DosServices(const DosServices&) = delete;
    DosServices& operator=(const DosServices&) = delete;
    // Removes whatever private directory a program left.
    ~DosServices();

    // What DosMachine shows of the machine (see there).
    void setScreenOutput(DosMachine::ScreenOutput output);
    void runCommand(std::string_view commandLine);
    bool lastCommandFailed() const { return lastCommandFailed_; }
    std::optional<std::string> hostPathOf(std::string_view path) const;
    std::optional<std::string> dosPathOf(const std::string& hostPath) const;
    // The host name of the entry a DOS path names (its name in the host directory,
    // as the file system holds it: any bytes); nothing when it names none, or an
    // entry of a private directory. Reports nothing to the error trap.
    std::optional<std::string> hostNameOf(std::string_view path) const;
    char currentDrive() const;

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

    // The drive letters a program found to answer when it probed this machine
    // ("" until it stores them); kept for as long as the machine lives.
    const std::string& driveLetters() const { return driveLetters_; }
    void setDriveLetters(std::string letters) { driveLetters_ = std::move(letters); }

    // The machine's error trap, which takes the failures of its services (and of
    // runCommand): the dialog switches it on, its probing steps clear and read
    // errorTrap.lastError.
    ErrorTrap errorTrap;

    // Fault injection for tests: the files opened by the file services may write
    // only this many more bytes, as on a nearly full file system (then 61).
    void limitFileWrites(std::int64_t bytesLeft) { files_.limitWrites(bytesLeft); }

  private:
    // Reports a failure to the trap; true when the operation succeeded.
    bool succeeded(int code);

    // Looking a path up reads and keeps the listings on its way, also for the
    // functions that change nothing a program sees.
    mutable DosFileSystem fileSystem_;
    FileTable files_;
    Environment environment_;
    DosMachine::ScreenOutput screen_;
    std::string driveLetters_;
    bool lastCommandFailed_ = false;
};

// The services of a machine; they live as long as it does.
DosServices& dosServices(DosMachine& machine);
const DosServices& dosServices(const DosMachine& machine);

}  // namespace fileopen
