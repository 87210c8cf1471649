/*
 * Carries out file operations given as DOS paths on the host's own files. Each operation that
 * takes a path first has resolveEntry find the host directory and the entry in it, then works on a
 * host path joined from the two. Errors come back as DOS codes, and the cached listing of a
 * directory is dropped before a name is added to it or removed from it.
 */
#include "platform/dos/hostfiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/dos/dospath.h"
#include "platform/dos/hosterrors.h"
#include "platform/dos/masks.h"

namespace fileopen {

namespace {

// The parent must not be empty. "/" and "A" give "/A", "/srv" and "A" give "/srv/A".
std::string childPath(const std::string& parent, const std::string& name) {
    return parent.back() == '/' ? parent + name : parent + '/' + name;
}

}  // namespace

ExistingFile existingFile(DosFileSystem& fileSystem, std::string_view path) {
    EntryLocation location = resolveEntry(fileSystem, path);
    if (location.error != 0) {
        return {location.error, {}};
    }
    if (location.entry == nullptr) {
        return {dosError::fileNotFound, {}};
    }
    if (location.entry->isDirectory) {
        return {dosError::accessDenied, {}};
    }
    return {0, childPath(location.hostParent, location.entry->hostName)};
}

int writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // One write may take only part of the data: of 10 bytes with 4 taken, the last 6 go round
        // again. After an error the bytes already written stay in the file.
        const ssize_t written = write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return dosCodeForFile(errno);
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// On success the caller owns fd and must close it.
HostFile createHostFile(DosFileSystem& fileSystem, std::string_view path, bool append) {
    EntryLocation location = resolveEntry(fileSystem, path);
    if (location.error != 0) {
        return {location.error, -1};
    }
    std::string hostPath;
    if (location.entry != nullptr) {
        if (location.entry->isDirectory) {
            return {dosError::accessDenied, -1};
        }
        hostPath = childPath(location.hostParent, location.entry->hostName);
    } else {
        if (hasWildcards(location.name) || !isAcceptableNewName(location.name)) {
            return {dosError::badFileName, -1};
        }
        hostPath = childPath(location.hostParent, location.name);
        fileSystem.cache.forget(location.hostParent);
    }
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    const int fd = open(hostPath.c_str(), flags, 0666);
    if (fd < 0) {
        return {dosCodeForFile(errno), -1};
    }
    return {0, fd};
}

int deleteFiles(DosFileSystem& fileSystem, std::string_view path) {
    EntryLocation location = resolveEntry(fileSystem, path);
    if (location.error != 0) {
        return location.error;
    }
    // The names are copied before the cache forgets the listing they come from.
    std::vector<std::string> doomed;
    if (hasWildcards(location.name)) {
        const DosMask mask = parseMask(location.name);
        for (const HostEntry& entry : location.listing->entries) {
            if (!entry.isDirectory && !entry.hidden && matchesMask(mask, entry.dosName)) {
                doomed.push_back(entry.hostName);
            }
        }
    } else if (location.entry != nullptr && !location.entry->isDirectory) {
        doomed.push_back(location.entry->hostName);
    }
    // A directory named outright also ends here, as a file not found.
    if (doomed.empty()) {
        return dosError::fileNotFound;
    }
    fileSystem.cache.forget(location.hostParent);
    for (const std::string& name : doomed) {
        // The first failure ends the loop, and files unlinked before it stay deleted.
        if (unlink(childPath(location.hostParent, name).c_str()) != 0) {
            return dosCodeForFile(errno);
        }
    }
    return 0;
}

}  // namespace fileopen
