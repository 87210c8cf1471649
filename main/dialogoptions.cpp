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

// startDirectoryOf, with `named` saying in messages what the directory is.
std::string dosDirectoryOf(const DosMachine& dos, const std::string& hostDirectory,
                           const std::string& named) {
    int error = 0;
    const std::string real = realPath(hostDirectory, error);
    if (error == ENOENT) {
        throw OptionError(named + " does not exist");
    }
    if (error == ENOTDIR) {
        throw OptionError(named + " is not a directory");
    }
    if (error != 0) {
        throw OptionError(named + " cannot be used: " + std::strerror(error));
    }
    struct stat status {};
    if (stat(real.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        throw OptionError(named + " is not a directory");
    }
    if (access(real.c_str(), R_OK | X_OK) != 0) {
        throw OptionError(named + " cannot be read: " + std::strerror(errno));
    }
    std::optional<std::string> dosPath = dos.dosPathOf(real);
    if (!dosPath) {
        throw OptionError(named + " lies on none of the drives (see DOSDRIVES)");
    }
    return *std::move(dosPath);
}

// A regular file: its directory, resolved as a start directory is, and the name the
// entry has there. The entry itself is named, not its target, as the directory
// lists a link.
StartPlace fileStartOf(const DosMachine& dos, const std::string& hostFile) {
    const std::size_t slash = hostFile.find_last_of('/');
    const std::string directory = slash == std::string::npos ? "."
                                  : slash == 0               ? "/"
                                                             : hostFile.substr(0, slash);
    const std::string name = hostFile.substr(slash == std::string::npos ? 0 : slash + 1);
    StartPlace place;
    place.directory =
        dosDirectoryOf(dos, directory, "the directory of the file " + quoted(hostFile));
    int error = 0;
    const std::string real = realPath(directory, error);
    const std::optional<std::string> dosPath =
        dos.dosPathOf(real + (real == "/" ? "" : "/") + name);
    if (error != 0 || !dosPath) {
        throw OptionError("the file " + quoted(hostFile) +
                          " lies on none of the drives (see DOSDRIVES)");
    }
    place.name = dosPath->substr(dosPath->find_last_of('\\') + 1);
    return place;
}

}  // namespace

std::string startDirectoryOf(const DosMachine& dos, const std::string& hostDirectory) {
    if (hostDirectory.empty()) {
        throw OptionError("the directory is an empty string");
    }
    return dosDirectoryOf(dos, hostDirectory, "the directory " + quoted(hostDirectory));
}

StartPlace startPlaceOf(const DosMachine& dos, const std::string& hostPath) {
    struct stat status {};
    if (!hostPath.empty() && stat(hostPath.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        return fileStartOf(dos, hostPath);
    }
    return {startDirectoryOf(dos, hostPath), ""};
}

}  // namespace fileopen
