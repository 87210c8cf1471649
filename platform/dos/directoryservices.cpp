#include "platform/dos/directoryservices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>

#include "platform/dos/dosupper.h"
#include "platform/dos/hosterrors.h"
#include "platform/exitcleanup.h"

namespace fileopen {

namespace {

// A directory the machine can stand in: it exists, and it can be read and searched.
int usableDirectory(const Drive& drive, const DirectoryPath& path) {
    const Opened directory =
        openBeneath(drive.tree, relativeHostPath(path), O_RDONLY | O_DIRECTORY);
    if (directory.error != 0) {
        return dosCodeForDirectory(directory.error);
    }
    // Looking up "." in it needs the right to search it.
    const HostFd searched(openat(directory.fd.get(), ".", O_PATH | O_CLOEXEC));
    return searched.isOpen() ? 0 : dosCodeForDirectory(errno);
}

// Makes the directory exclusively and for this user only, and holds it and the
// directory that holds it open. Where others may replace entries, it is not made.
int makeAndHold(const EntryLocation& location, PrivateDirectory& made) {
    Opened parent = openBeneath(*location.tree, location.relativeParent, O_PATH | O_DIRECTORY);
    if (parent.error != 0) {
        return dosCodeForDirectory(parent.error);
    }
    struct stat parentStatus {};
    if (fstat(parent.fd.get(), &parentStatus) != 0) {
        return dosCodeForDirectory(errno);
    }
    if (othersMayReplaceEntries(parentStatus)) {
        return dosError::accessDenied;
    }
    const std::string hostName = newHostName(location.name);
    if (mkdirat(parent.fd.get(), hostName.c_str(), 0700) != 0) {
        return dosCodeForDirectory(errno);
    }
    HostFd directory;
    if (const int error = openMadeDirectory(parent.fd.get(), hostName, directory); error != 0) {
        return error;
    }
    made.parent = std::move(parent.fd);
    made.directory = std::move(directory);
    made.hostName = hostName;
    return 0;
}

// A drive whose current directory lies in a private directory that goes stands in
// the directory that held it.
void leaveDirectory(DosFileSystem& fileSystem, const PrivateDirectory& directory) {
    Drive* drive = fileSystem.findDrive(directory.drive);
    if (drive == nullptr || drive->current.size() < directory.path.size()) {
        return;
    }
    for (std::size_t i = 0; i < directory.path.size(); ++i) {
        if (drive->current[i].hostName != directory.path[i].hostName) {
            return;
        }
    }
    drive->current.resize(directory.path.size() - 1);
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

bool othersMayReplaceEntries(const struct stat& directory) {
    return (directory.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (directory.st_mode & S_ISVTX) == 0;
}

int openMadeDirectory(int parentFd, const std::string& name, HostFd& directory) {
    HostFd opened(openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!opened.isOpen()) {
        // A link or a file in its place; else the one made, which goes again.
        if (errno == ELOOP || errno == ENOTDIR) {
            return dosError::accessDenied;
        }
        const int error = dosCodeForDirectory(errno);
        unlinkat(parentFd, name.c_str(), AT_REMOVEDIR);
        return error;
    }
    // What mkdir made: a directory of this user's with no rights for anyone else
    // (the umask may have taken some of its owner's). Anything else was put in
    // its place, and is left alone.
    struct stat status {};
    if (fstat(opened.get(), &status) != 0) {
        return dosCodeForDirectory(errno);
    }
    const bool asMade = S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
                        (status.st_mode & 07777 & ~S_IRWXU) == 0;
    if (!asMade || fchmod(opened.get(), S_IRWXU) != 0) {
        return dosError::accessDenied;
    }
    directory = std::move(opened);
    return 0;
}

int changeDirectory(DosFileSystem& fileSystem, std::string_view path) {
    DirectoryLocation location = resolveDirectory(fileSystem, path);
    if (location.error != 0) {
        return changeDirectoryCode(location.error);
    }
    Drive& drive = *fileSystem.findDrive(location.drive);
    if (const int error = usableDirectory(drive, location.path); error != 0) {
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
    // An existing entry, or a private directory of the same name, which no
    // listing shows.
    if (location.entry != nullptr || location.privateDirectory != nullptr ||
        fileSystem.findPrivateDirectory(path) != nullptr) {
        return dosError::accessDenied;
    }
    if (!isAcceptableNewName(location.name)) {
        return dosError::badFileName;
    }
    auto made = std::make_unique<PrivateDirectory>();
    if (const int error = makeAndHold(location, *made); error != 0) {
        return error;
    }
    made->boundPath = boundPathForm(path);
    made->drive = location.drive;
    made->path = location.parent;
    made->path.push_back({made->hostName, toDosUpper(location.name)});
    made->cleanupSlot =
        exitCleanup::addDirectory(made->parent.get(), made->directory.get(), made->hostName);
    fileSystem.cache.leaveOut(*location.tree, location.relativeParent, made->hostName);
    fileSystem.privateDirectories.push_back(std::move(made));
    return 0;
}

int removeDirectory(DosFileSystem& fileSystem, std::string_view path) {
    if (PrivateDirectory* own = fileSystem.findPrivateDirectory(path)) {
        return discardPrivateDirectory(fileSystem, *own);
    }
    DirectoryLocation location = resolveDirectory(fileSystem, path);
    if (location.error != 0) {
        return location.error;
    }
    Drive& drive = *fileSystem.findDrive(location.drive);
    if (location.path.empty()) {
        return dosError::accessDenied;
    }
    if (hostPathOf(drive, drive.current) == hostPathOf(drive, location.path)) {
        return dosError::accessDenied;
    }
    DirectoryPath parent = location.path;
    parent.pop_back();
    const Opened parentFd = openBeneath(drive.tree, relativeHostPath(parent), O_PATH | O_DIRECTORY);
    if (parentFd.error != 0) {
        return dosCodeForDirectory(parentFd.error);
    }
    fileSystem.cache.forget(drive.tree, relativeHostPath(parent));
    if (unlinkat(parentFd.fd.get(), location.path.back().hostName.c_str(), AT_REMOVEDIR) != 0) {
        return dosCodeForDirectory(errno);
    }
    return 0;
}

int discardPrivateDirectory(DosFileSystem& fileSystem, PrivateDirectory& directory) {
    exitCleanup::dropDirectory(directory.cleanupSlot);
    const bool removed = exitCleanup::removeDirectory(
        directory.parent.get(), directory.directory.get(), directory.hostName.c_str());
    const int error = removed ? 0 : dosCodeForDirectory(errno);
    leaveDirectory(fileSystem, directory);
    auto& all = fileSystem.privateDirectories;
    all.erase(std::remove_if(all.begin(), all.end(),
                             [&directory](const std::unique_ptr<PrivateDirectory>& held) {
                                 return held.get() == &directory;
                             }),
              all.end());
    return error;
}

}  // namespace fileopen
