#include "platform/dos/directorycache.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/dos/hosterrors.h"
#include "platform/dos/stablenames.h"

namespace fileopen {

namespace {

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool earlier(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

struct OpenDirectory {
    int error = 0;  // DOS code
    HostFd fd;
    struct stat status {};
};

OpenDirectory openDirectory(const HostTree& tree, std::string_view relative, int flags) {
    Opened opened = openBeneath(tree, relative, flags | O_DIRECTORY);
    if (opened.error != 0) {
        return {dosCodeForDirectory(opened.error), {}, {}};
    }
    OpenDirectory directory{0, std::move(opened.fd), {}};
    if (fstat(directory.fd.get(), &directory.status) != 0) {
        directory.error = dosCodeForDirectory(errno);
    }
    return directory;
}

}  // namespace

DirectoryRead DirectoryCache::get(const HostTree& tree, std::string_view relative) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    const OpenDirectory directory = openDirectory(tree, relative, O_RDONLY);
    if (directory.error != 0) {
        return {directory.error, nullptr};
    }
    Slot& slot = slots_[{directory.status.st_dev, directory.status.st_ino}];
    if (slot.directory && slot.trusted && sameTime(slot.modified, directory.status.st_mtim)) {
        return {0, slot.directory};
    }
    DirectoryRead read =
        refresh(tree, relative, directory.fd.get(), slot, directory.status.st_mtim);
    slot.trusted = read.error == 0 && earlier(directory.status.st_mtim, now);
    return read;
}

DirectoryRead DirectoryCache::refresh(const HostTree& tree, std::string_view relative,
                                      int directoryFd, Slot& slot, const timespec& modified) {
    DirectoryRead read = readEntries(tree, relative, directoryFd, slot.leftOut, &workers_);
    if (read.error != 0) {
        return read;
    }
    HostDirectory departed =
        nameStably(*read.directory, slot.directory.get(), slot.departed, &workers_);
    indexByDosName(*read.directory, &workers_);
    slot.directory = std::move(read.directory);
    slot.departed = std::move(departed);
    slot.modified = modified;
    return {0, slot.directory};
}

void DirectoryCache::forget(const HostTree& tree, std::string_view relative) {
    const OpenDirectory directory = openDirectory(tree, relative, O_PATH);
    if (directory.error != 0) {
        return;
    }
    auto found = slots_.find({directory.status.st_dev, directory.status.st_ino});
    if (found != slots_.end()) {
        found->second.trusted = false;
    }
}

void DirectoryCache::leaveOut(const HostTree& tree, std::string_view relative,
                              const std::string& hostName) {
    const OpenDirectory directory = openDirectory(tree, relative, O_PATH);
    if (directory.error != 0) {
        return;
    }
    Slot& slot = slots_[{directory.status.st_dev, directory.status.st_ino}];
    slot.leftOut.push_back(hostName);
    slot.trusted = false;
}

}  // namespace fileopen
