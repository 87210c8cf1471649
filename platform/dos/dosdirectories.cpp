/*
 * Changes, creates and removes host directories for paths in DOS form, and returns 0 or a DOS
 * error code. Each operation resolves its path first, then makes its own refusals, and only then
 * changes the drive or the host. Creating and removing also make the cache forget the listings
 * they affect. They do so before the host call, so no early return on failure can skip it.
 */
#include "platform/dos/dosdirectories.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/hosterrors.h"
#include "platform/dos/masks.h"

namespace fileopen {

namespace {

// A directory the machine can stand in: it exists, and it can be read and searched.
int usableDirectory(const std::string& hostPath) {
    struct stat status {};
    if (stat(hostPath.c_str(), &status) != 0) {
        return dosCodeForDirectory(errno);
    }
    if (!S_ISDIR(status.st_mode)) {
        return dosError::pathNotFound;
    }
    // AT_EACCESS asks with the effective user and group, the ones that count when the directory is
    // really opened; the default would ask with the real ones.
    if (faccessat(AT_FDCWD, hostPath.c_str(), R_OK | X_OK, AT_EACCESS) != 0) {
        return dosCodeForDirectory(errno);
    }
    return 0;
}

// Changing directory knows two refusals: access denied, and everything else.
int changeDirectoryCode(int code) {
    if (code == dosError::accessDenied || code == dosError::diskNotReady ||
        code == dosError::deviceIoError) {
        return code;
    }
    return dosError::pathNotFound;
}

}  // namespace

int changeDirectory(DosFileSystem& fileSystem, std::string_view path) {
    DirectoryLocation location = resolveDirectory(fileSystem, path);
    if (location.error != 0) {
        return changeDirectoryCode(location.error);
    }
    Drive& drive = *fileSystem.findDrive(location.drive);
    // The check comes before drive.current is touched, so a refused change leaves the drive where
    // it was.
    if (const int error = usableDirectory(hostPathOf(drive, location.path)); error != 0) {
        return changeDirectoryCode(error);
    }
    drive.current = std::move(location.path);
    return 0;
}

int makePrivateDirectory(DosFileSystem& fileSystem, std::string_view path) {
    EntryLocation location = resolveEntry(fileSystem, path);
    if (location.error != 0) {
        return location.error;
    }
    // Anything of that name is in the way, a file as much as a directory.
    if (location.entry != nullptr) {
        return dosError::accessDenied;
    }
    if (hasWildcards(location.name) || !isAcceptableNewName(location.name)) {
        return dosError::badFileName;
    }
    std::string hostPath = location.hostParent;
    if (hostPath.back() != '/') {
        hostPath += '/';
    }
    hostPath += location.name;
    fileSystem.cache.forget(location.hostParent);
    // Mode 0700 leaves the directory to its owner alone.
    if (mkdir(hostPath.c_str(), 0700) != 0) {
        return dosCodeForDirectory(errno);
    }
    return 0;
}

int removeDirectory(DosFileSystem& fileSystem, std::string_view path) {
    DirectoryLocation location = resolveDirectory(fileSystem, path);
    if (location.error != 0) {
        return location.error;
    }
    Drive& drive = *fileSystem.findDrive(location.drive);
    // An empty path is the root of the drive. Besides being refused, it must not reach pop_back
    // below, which needs at least one component.
    if (location.path.empty()) {
        return dosError::accessDenied;
    }
    const std::string hostPath = hostPathOf(drive, location.path);
    // Only the current directory of the same drive is compared, as a host path.
    if (hostPathOf(drive, drive.current) == hostPath) {
        return dosError::accessDenied;
    }
    DirectoryPath parent = location.path;
    parent.pop_back();
    fileSystem.cache.forget(hostPathOf(drive, parent));
    fileSystem.cache.forget(hostPath);
    // rmdir takes only empty directories, so one with contents comes back as an errno to
    // translate.
    if (rmdir(hostPath.c_str()) != 0) {
        return dosCodeForDirectory(errno);
    }
    return 0;
}

}  // namespace fileopen
