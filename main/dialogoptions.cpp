#include "main/dialogoptions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "dialog/dialog.h"
#include "fileopen/cp437.h"
#include "fileopen/errors.h"
#include "platform/ascii.h"
#include "platform/dos/dosservices.h"
#include "platform/dos/drivetable.h"
#include "platform/utf8.h"

namespace fileopen {

namespace {

// What the caller gave, as a message shows it: control characters as '?', so that
// the message cannot send a terminal a control sequence.
std::string quoted(std::string_view text) {
    return "'" + shownOnTerminal(text) + "'";
}

// The absolute host path with links resolved, or the errno of why there is none.
std::string realPath(const std::string& path, int& error) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr),
                                                               &std::free);
    error = resolved ? 0 : errno;
    return resolved ? std::string(resolved.get()) : std::string();
}

}  // namespace

std::string dialogTitle(std::string_view utf8) {
    std::string title;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t start = pos;
        const auto codePoint = nextUtf8Character(utf8, pos);
        if (!codePoint) {
            throw OptionError("the title is not valid UTF-8");
        }
        if (*codePoint < 0x20 || (*codePoint >= 0x7F && *codePoint < 0xA0)) {
            throw OptionError("the title holds a control character");
        }
        const auto byte = unicodeToCp437(*codePoint);
        if (!byte) {
            throw OptionError("the title holds " + quoted(utf8.substr(start, pos - start)) +
                              ", which code page 437 lacks");
        }
        title += static_cast<char>(*byte);
    }
    if (title.size() > longestTitle) {
        throw OptionError("the title has " + std::to_string(title.size()) +
                          " characters; at most " + std::to_string(longestTitle) + " fit");
    }
    return title;
}

std::string dialogMask(std::string_view text) {
    if (text.empty()) {
        throw OptionError("the mask is empty");
    }
    for (const char c : text) {
        if (!isNameCharacter(c)) {
            throw OptionError("the mask " + quoted(text) +
                              " may hold only letters, digits and . - * ?");
        }
    }
    if (text.size() > longestName) {
        throw OptionError("the mask " + quoted(text) + " has more than " +
                          std::to_string(longestName) + " characters");
    }
    return upperCase(text);
}

namespace {

// The first path on the way to `path` that names something other than a
// directory: "a/FILE" for "a/FILE/b" and for "a/FILE/"; "" for none.
std::string firstNonDirectoryOn(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        std::string before = path.substr(0, slash);
        struct stat status {};
        if (stat(before.c_str(), &status) == 0 && !S_ISDIR(status.st_mode)) {
            return before;
        }
    }
    return "";
}

// What `named` is, on none of the drives: the drives by `driveTable` with the
// value of DOSDRIVES, and where a drive for it would go.
[[noreturn]] void refuseOffTheDrives(const DosMachine& dos, const std::string& named,
                                     const std::string& driveTable) {
    const std::optional<DosServices::VariableSource> dosdrives =
        dosServices(dos).environmentSource("DOSDRIVES");
    const DrivesInMessages drives =
        drivesInMessages(driveTable, dosdrives ? std::optional(dosdrives->value) : std::nullopt);
    throw OptionError(named + " lies on none of the drives of " + drives.named +
                      " (start in a directory on one of them, or add a drive for it to " +
                      drives.table + ")");
}

// A start path that cannot be resolved: what is missing or in the way, and what to
// give instead.
[[noreturn]] void refuseUnresolved(const std::string& hostPath, int error) {
    const std::string fix = " (name an existing directory or file)";
    if (error == ENOENT) {
        throw OptionError(quoted(hostPath) + " does not exist" + fix);
    }
    if (const std::string culprit = firstNonDirectoryOn(hostPath);
        error == ENOTDIR && !culprit.empty()) {
        throw OptionError(quoted(hostPath) + " leads through " + quoted(culprit) +
                          ", which is not a directory" + fix);
    }
    throw OptionError(quoted(hostPath) + " cannot be used: " + std::strerror(error));
}

// The DOS path of a host directory that resolves, with `named` saying in messages
// what the directory is.
std::string dosDirectoryOf(const DosMachine& dos, const std::string& real, const std::string& named,
                           const std::string& driveTable) {
    if (access(real.c_str(), R_OK | X_OK) != 0) {
        throw OptionError(named + " cannot be read: " + std::strerror(errno));
    }
    std::optional<std::string> dosPath = dos.dosPathOf(real);
    if (!dosPath) {
        refuseOffTheDrives(dos, named, driveTable);
    }
    return *std::move(dosPath);
}

// A regular file: its directory, resolved as a start directory is, and the name the
// entry has there. The entry itself is named, not its target, as the directory
// lists a link.
StartPlace fileStartOf(const DosMachine& dos, const std::string& hostFile,
                       const std::string& driveTable) {
    const std::size_t slash = hostFile.find_last_of('/');
    const std::string directory = slash == std::string::npos ? "."
                                  : slash == 0               ? "/"
                                                             : hostFile.substr(0, slash);
    const std::string name = hostFile.substr(slash == std::string::npos ? 0 : slash + 1);
    int error = 0;
    const std::string real = realPath(directory, error);
    if (error != 0) {
        refuseUnresolved(directory, error);
    }
    StartPlace place;
    place.directory =
        dosDirectoryOf(dos, real, "the directory of the file " + quoted(hostFile), driveTable);
    const std::optional<std::string> dosPath =
        dos.dosPathOf(real + (real == "/" ? "" : "/") + name);
    if (!dosPath) {
        refuseOffTheDrives(dos, "the file " + quoted(hostFile), driveTable);
    }
    place.name = dosPath->substr(dosPath->find_last_of('\\') + 1);
    return place;
}

// Any other start path: a directory, and its DOS path.
std::string startDirectoryOf(const DosMachine& dos, const std::string& hostDirectory,
                             const std::string& driveTable) {
    if (hostDirectory.empty()) {
        throw OptionError("the directory is an empty string");
    }
    int error = 0;
    const std::string real = realPath(hostDirectory, error);
    if (error != 0) {
        refuseUnresolved(hostDirectory, error);
    }
    struct stat status {};
    if (stat(real.c_str(), &status) != 0) {
        refuseUnresolved(hostDirectory, errno);
    }
    if (!S_ISDIR(status.st_mode)) {
        throw OptionError(quoted(hostDirectory) +
                          " is neither a directory nor a regular file (name a directory, or a "
                          "file to start in its directory)");
    }
    return dosDirectoryOf(dos, real, "the directory " + quoted(hostDirectory), driveTable);
}

}  // namespace

StartPlace startPlaceOf(const DosMachine& dos, const std::string& hostPath,
                        const std::string& driveTable) {
    struct stat status {};
    if (!hostPath.empty() && stat(hostPath.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        return fileStartOf(dos, hostPath, driveTable);
    }
    return {startDirectoryOf(dos, hostPath, driveTable), ""};
}

}  // namespace fileopen
