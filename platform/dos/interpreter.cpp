/*
 * Runs one command line against a DosFileSystem and returns the text for the screen. The line is
 * split into a command and its redirections, the redirection files are made, and the command then
 * fills a CommandOutput: results go to output, messages to screen. That split matters to the end,
 * as only output is redirected and any text in screen marks the line as failed.
 */
#include "platform/dos/interpreter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/ascii.h"
#include "platform/dos/dircommand.h"
#include "platform/dos/directoryservices.h"
#include "platform/dos/dirformat.h"
#include "platform/dos/dosupper.h"
#include "platform/dos/fileservices.h"
#include "platform/dos/hosterrors.h"

namespace fileopen {

namespace {

struct Redirection {
    std::string path;
    bool append = false;
};

struct ParsedLine {
    std::string command;  // the line without its redirections
    // Kept in the order written, which settles which file gets the output.
    std::vector<Redirection> redirections;
    bool valid = true;  // false when a ">" has no file name after it
};

// Takes the redirections out of a command line: ">" or ">>", optional blanks, and
// the file name up to the next blank or redirection character.
ParsedLine parseRedirections(std::string_view line) {
    // "DIR >A.TXT>>B" leaves "DIR " as the command, with A.TXT to be emptied and B to be appended
    // to. A "<" or "|" ends a file name but is itself kept in the command.
    ParsedLine parsed;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] != '>') {
            parsed.command += line[i++];
            continue;
        }
        Redirection redirection;
        ++i;
        if (i < line.size() && line[i] == '>') {
            redirection.append = true;
            ++i;
        }
        while (i < line.size() && isBlank(line[i])) {
            ++i;
        }
        while (i < line.size() && !isBlank(line[i]) && line[i] != '>' && line[i] != '<' &&
               line[i] != '|') {
            redirection.path += line[i++];
        }
        if (redirection.path.empty()) {
            // Reached by a ">" at the end of the line, and by ">>>X", where the third ">" ends the
            // name before it starts.
            parsed.valid = false;
        }
        parsed.redirections.push_back(std::move(redirection));
    }
    return parsed;
}

// The command name ends at a blank or at a character that cannot be part of it, so
// that "CD\" and "CD.." need no blank.
std::size_t commandNameLength(std::string_view text) {
    // A colon does not end the name, so "D:" stays whole for the drive change, while "CD.." gives
    // 2 and leaves ".." as the argument.
    std::size_t length = 0;
    while (length < text.size() && !isBlank(text[length]) &&
           std::string_view("\\/.,;=+").find(text[length]) == std::string_view::npos) {
        ++length;
    }
    return length;
}

bool driveRootIsThere(const Drive& drive) {
    struct stat status {};
    // stat follows links, so a root that is a link to a directory counts as present.
    return stat(drive.tree.root.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void changeDrive(DosFileSystem& fileSystem, char letter, CommandOutput& result) {
    Drive* drive = fileSystem.findDrive(letter);
    // A refused change leaves the current drive as it was.
    if (drive == nullptr || !driveRootIsThere(*drive)) {
        result.screen.append("Invalid drive specification").append(lineEnd);
        return;
    }
    fileSystem.currentDrive = drive->letter;
}

void changeOrShowDirectory(DosFileSystem& fileSystem, std::string_view arguments,
                           CommandOutput& result) {
    const std::string_view path = trimmed(arguments);
    if (path.empty()) {
        Drive* drive = fileSystem.findDrive(fileSystem.currentDrive);
        if (drive != nullptr) {
            result.output.append(dosPathText(drive->letter, drive->current)).append(lineEnd);
        }
        return;
    }
    // "CD D:" shows the directory of D without making D the current drive.
    if (path.size() == 2 && path[1] == ':' && isLetter(path[0])) {
        Drive* drive = fileSystem.findDrive(path[0]);
        if (drive == nullptr) {
            result.screen.append("Invalid drive specification").append(lineEnd);
            return;
        }
        result.output.append(dosPathText(drive->letter, drive->current)).append(lineEnd);
        return;
    }
    if (changeDirectory(fileSystem, path) != 0) {
        result.screen.append("Invalid directory").append(lineEnd);
    }
}

void runCommand(DosFileSystem& fileSystem, std::string_view commandText, CommandOutput& result) {
    const std::string_view text = trimmed(commandText);
    // A line holding only redirections gets here with no text; its files have been made already.
    if (text.empty()) {
        return;
    }
    const std::size_t nameLength = commandNameLength(text);
    const std::string name = toDosUpper(text.substr(0, nameLength));
    const std::string_view arguments = text.substr(nameLength);
    // Text after the colon, as in "D:\", makes it no drive change, and the line ends as a bad
    // command.
    if (name.size() == 2 && name[1] == ':' && isLetter(name[0]) && trimmed(arguments).empty()) {
        changeDrive(fileSystem, name[0], result);
    } else if (name == "DIR") {
        listDirectory(fileSystem, arguments, result);
    } else if (name == "CD" || name == "CHDIR") {
        changeOrShowDirectory(fileSystem, arguments, result);
    } else {
        result.screen.append("Bad command or file name").append(lineEnd);
    }
}

std::string messageForWriteFailure(int error) {
    return error == dosError::diskFull ? "Insufficient disk space" : "Write failure";
}

}  // namespace

bool isBuiltInInterpreter(std::string_view comspec) {
    // A colon cuts as well, so "C:COMMAND.COM" matches without a backslash.
    const std::size_t cut = comspec.find_last_of("\\/:");
    const std::string_view last = cut == std::string_view::npos ? comspec : comspec.substr(cut + 1);
    return toDosUpper(last) == "COMMAND.COM";
}

CommandLineResult runCommandLine(DosFileSystem& fileSystem, std::string_view line) {
    const std::string creationError = std::string("File creation error").append(lineEnd);
    const ParsedLine parsed = parseRedirections(line);
    if (!parsed.valid) {
        return {creationError, true};
    }
    // As DOS does, every redirection file is made before the command runs; the
    // last one receives the output.
    int outputFd = -1;
    // With ">A >B" both files are created and A is closed empty. If a later one cannot be made,
    // the command does not run, but the earlier files remain.
    for (const Redirection& redirection : parsed.redirections) {
        const HostFile file = createHostFile(fileSystem, redirection.path, redirection.append);
        if (file.error != 0) {
            if (outputFd >= 0) {
                close(outputFd);
            }
            return {creationError, true};
        }
        if (outputFd >= 0) {
            close(outputFd);
        }
        outputFd = file.fd;
    }
    CommandOutput result;
    result.file = outputFd;
    runCommand(fileSystem, parsed.command, result);
    fileSystem.keepCurrentListingsWhole();
    // Messages go to the screen, and only messages: a command that gave one failed.
    const bool failed = !result.screen.empty();
    if (outputFd < 0) {
        return {result.output + result.screen, failed};
    }
    // The output must be passed on before the close, and the close is checked too, since a host
    // may report a failed write only then.
    passOnOutput(result, true);
    const int writeError = result.writeError;
    const int closeError = close(outputFd) != 0 ? dosError::deviceIoError : 0;
    if (writeError != 0 || closeError != 0) {
        result.screen.append(messageForWriteFailure(writeError != 0 ? writeError : closeError))
            .append(lineEnd);
    }
    // Judged again here, since a write failure may have added a message after the command ended.
    return {result.screen, !result.screen.empty()};
}

}  // namespace fileopen
