/*
 * Turns DOS paths into open host descriptors or deletions, and host failures into DOS error codes.
 * Each operation on a path first calls resolveEntry, returns its error if there is one, and then
 * takes one of two routes: a private directory is worked on directly through its descriptor, while
 * anything else goes through the drive's tree with openBeneath, using the host name found in the
 * parent's listing. The directory listings are cached in the file system object, so creating a new
 * name or deleting makes the cache forget the parent's listing before the host is changed.
 */
#include "platform/dos/fileservices.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/dos/dospath.h"
#include "platform/dos/hosterrors.h"
#include "platform/dos/masks.h"

namespace fileopen {

namespace {

// Reading is non-blocking, so that a named pipe cannot hold the program at the open.
constexpr int readFlags = O_RDONLY | O_NONBLOCK;

int writeFlags(bool append) {
    return O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC);
}

// release() hands the descriptor over to the result, so it stays open when `opened` is destroyed.
HostFile fileFrom(Opened opened) {
    if (opened.error != 0) {
        return {dosCodeForFile(opened.error), -1};
    }
    return {0, opened.fd.release()};
}

HostFile openInPrivateDirectory(const PrivateDirectory& directory, const std::string& name,
                                int flags) {
    if (!isAcceptableNewName(name)) {
        return {dosError::badFileName, -1};
    }
    // O_NOFOLLOW makes the open fail if the name itself is a symbolic link, and O_CLOEXEC keeps
    // the descriptor from programs started later. The mode 0600, access for the owner alone, takes
    // effect when the flags create the file.
    const int fd = openat(directory.directory.get(), newHostName(name).c_str(),
                          flags | O_NOFOLLOW | O_CLOEXEC, 0600);
    return fd >= 0 ? HostFile{0, fd} : HostFile{dosCodeForFile(errno), -1};
}

int deleteInPrivateDirectory(const PrivateDirectory& directory, const std::string& name) {
    // Removes a single name and matches no mask. With flags 0 unlinkat refuses a directory, and a
    // symbolic link is removed itself, not its target.
    if (unlinkat(directory.directory.get(), newHostName(name).c_str(), 0) != 0) {
        return dosCodeForFile(errno);
    }
    return 0;
}

// The host names a deletion takes from the parent's listing.
std::vector<std::string> doomedEntries(const EntryLocation& location) {
    std::vector<std::string> doomed;
    if (hasWildcards(location.name)) {
        const DosMask mask = parseMask(location.name);
        const HostDirectory& listing = *location.listing;
        for (const HostEntry& entry : listing.entries) {
            // Masks are matched against the DOS name, but the host name is collected, since that
            // is what unlinkat needs. Directories, hidden files and links out of the drive are
            // passed over silently; the branch for an exact name has no test for hidden files.
            if (!entry.isDirectory() && !listing.hidden(entry) && !entry.leadsOut() &&
                matchesMask(mask, entry.dos)) {
                doomed.emplace_back(listing.hostName(entry));
            }
        }
    } else if (location.entry != nullptr && !location.entry->isDirectory()) {
        doomed.emplace_back(location.listing->hostName(*location.entry));
    }
    return doomed;
}

}  // namespace

HostFile openExistingFile(DosFileSystem& fileSystem, std::string_view path) {
    EntryLocation location = resolveEntry(fileSystem, path);
    if (location.error != 0) {
        return {location.error, -1};
    }
    if (location.privateDirectory != nullptr) {
        return openInPrivateDirectory(*location.privateDirectory, location.name, readFlags);
    }
    if (location.entry == nullptr) {
        return {dosError::fileNotFound, -1};
    }
    if (location.entry->isDirectory() || location.entry->leadsOut()) {
        return {dosError::accessDenied, -1};
    }
    // The path is built from the listing's host name, not from the name as typed, because the two
    // can differ.
    return fileFrom(openBeneath(
        *location.tree,
        childOf(location.relativeParent, std::string(location.listing->hostName(*location.entry))),
        readFlags));
}

int writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // write may take less than it was given: of 10 bytes it may accept 4, and the loop goes on
        // with the other 6. An interrupted call is repeated with the same data. After another
        // error, what was already written stays in the file.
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

HostFile createHostFile(DosFileSystem& fileSystem, std::string_view path, bool append) {
    EntryLocation location = resolveEntry(fileSystem, path);
    if (location.error != 0) {
        return {location.error, -1};
    }
    if (location.privateDirectory != nullptr) {
        return openInPrivateDirectory(*location.privateDirectory, location.name,
                                      writeFlags(append));
    }
    std::string hostName;
    if (location.entry != nullptr) {
        if (location.entry->isDirectory() || location.entry->leadsOut()) {
            return {dosError::accessDenied, -1};
        }
        // An existing file keeps its host name, so writing to it under its DOS name does not
        // create a second file beside it.
        hostName = std::string(location.listing->hostName(*location.entry));
    } else {
        if (!isAcceptableNewName(location.name)) {
            return {dosError::badFileName, -1};
        }
        hostName = newHostName(location.name);
        // Needed just for a new name, as reopening an existing file adds nothing to the listing.
        // It is done before the open, so a failed open merely costs a fresh reading of the
        // directory.
        fileSystem.cache.forget(*location.tree, location.relativeParent);
    }
    return fileFrom(openBeneath(*location.tree, childOf(location.relativeParent, hostName),
                                writeFlags(append), 0666));
}

int deleteFiles(DosFileSystem& fileSystem, std::string_view path) {
    EntryLocation location = resolveEntry(fileSystem, path);
    if (location.error != 0) {
        return location.error;
    }
    if (location.privateDirectory != nullptr) {
        return deleteInPrivateDirectory(*location.privateDirectory, location.name);
    }
    if (location.entry != nullptr && location.entry->leadsOut()) {
        return dosError::accessDenied;
    }
    const std::vector<std::string> doomed = doomedEntries(location);
    if (doomed.empty()) {
        return dosError::fileNotFound;
    }
    // O_PATH gives a handle that serves as the base for unlinkat without opening the directory for
    // reading. All names are removed relative to this one handle.
    const Opened parent =
        openBeneath(*location.tree, location.relativeParent, O_PATH | O_DIRECTORY);
    if (parent.error != 0) {
        return dosCodeForDirectory(parent.error);
    }
    // The names were copied into `doomed`, so the listing can go now. Forgetting it before the
    // first unlinkat keeps the cache right even when the loop stops halfway: the first failure
    // ends it, and files already deleted stay deleted.
    fileSystem.cache.forget(*location.tree, location.relativeParent);
    for (const std::string& name : doomed) {
        if (unlinkat(parent.fd.get(), name.c_str(), 0) != 0) {
            return dosCodeForFile(errno);
        }
    }
    return 0;
}

}  // namespace fileopen
