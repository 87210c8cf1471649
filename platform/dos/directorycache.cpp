#include "platform/dos/directorycache.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/dos/hosterrors.h"

namespace fileopen {

namespace {

// More listings than a user walks through in one session; the oldest goes first.
constexpr std::size_t cacheSlots = 64;

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool earlier(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

DirectoryRead DirectoryCache::get(const std::string& hostPath) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    struct stat status {};
    if (stat(hostPath.c_str(), &status) != 0) {
        const int hostErrno = errno;
        slots_.erase(hostPath);
        return {dosCodeForDirectory(hostErrno), nullptr};
    }
    if (!S_ISDIR(status.st_mode)) {
        slots_.erase(hostPath);
        return {dosCodeForDirectory(ENOTDIR), nullptr};
    }
    auto found = slots_.find(hostPath);
    if (found != slots_.end() && found->second.trusted && found->second.device == status.st_dev &&
        found->second.inode == status.st_ino && sameTime(found->second.modified, status.st_mtim)) {
        found->second.lastUse = ++useCounter_;
        return {0, found->second.directory};
    }
    DirectoryRead read = readHostDirectory(hostPath);
    if (read.error != 0) {
        slots_.erase(hostPath);
        return read;
    }
    Slot slot{
        read.directory, status.st_dev, status.st_ino, status.st_mtim, earlier(status.st_mtim, now),
        ++useCounter_};
    slots_.insert_or_assign(hostPath, std::move(slot));
    if (slots_.size() > cacheSlots) {
        evictOldest();
    }
    return read;
}

void DirectoryCache::forget(const std::string& hostPath) {
    slots_.erase(hostPath);
}

void DirectoryCache::evictOldest() {
    auto oldest = std::min_element(slots_.begin(), slots_.end(), [](const auto& a, const auto& b) {
        return a.second.lastUse < b.second.lastUse;
    });
    if (oldest != slots_.end()) {
        slots_.erase(oldest);
    }
}

}  // namespace fileopen
