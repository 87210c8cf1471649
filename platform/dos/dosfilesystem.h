// The DOS machine's file system as plain state, with no operation on the host:
// the drives, each a host directory tree under a letter with its own current
// directory, the current drive, the directory listings and the private directories
// the machine made. dospath resolves paths over it; fileservices and
// directoryservices act on it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/directorycache.h"
#include "platform/dos/openbeneath.h"

namespace fileopen {

struct PathComponent {
    std::string hostName;
    std::string dosName;
};

// A directory below a drive's root, one component per level ("" at the root).
using DirectoryPath = std::vector<PathComponent>;

// The host names of a directory path joined by "/" ("" at the root), as the drive's
// tree opens it.
std::string relativeHostPath(const DirectoryPath& path);

struct Drive {
    char letter = 'C';
    HostTree tree;          // the host directory tree the drive shows
    DirectoryPath current;  // the drive's current directory
};

// A directory the machine made for a program's own files. It is held open from the
// moment it is made and reached by the DOS path it was made under, whatever appears
// beside it or above it later; no listing shows it; its files are opened without
// following links.
struct PrivateDirectory {
    std::string boundPath;  // the DOS path it was made under, in boundPathForm
    HostFd parent;          // the directory that holds it
    HostFd directory;
    std::string hostName;  // its name in `parent`
    char drive = 0;        // where it lies, for the drives whose current directory
    DirectoryPath path;    // is inside it when it goes
    int cleanupSlot = -1;  // its removal at an ending signal
};

// "\" and "/" both separate the components of a DOS path.
constexpr bool isDosSeparator(char c) {
    return c == '\\' || c == '/';
}

// A DOS path as a private directory is bound to it: upper case, "\" separators, no
// repeated or trailing separator.
std::string boundPathForm(std::string_view path);

// The drives of the machine, the current drive and the listings of what they hold.
struct DosFileSystem {
    std::vector<Drive> drives;  // in letter order
    char currentDrive = 'C';
    DirectoryCache cache;
    std::vector<std::unique_ptr<PrivateDirectory>> privateDirectories;

    // The drive of this letter in either case, or nullptr.
    Drive* findDrive(char letter);
    // The private directory bound to this DOS path, or nullptr.
    PrivateDirectory* findPrivateDirectory(std::string_view path);
    // Tells the listings which directories are on screen: each drive's current one.
    void keepCurrentListingsWhole();
};

}  // namespace fileopen
