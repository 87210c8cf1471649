/*
 * Lists host directories with a DOS name for each entry and keeps recent listings for reuse.
 * DirectoryCache::get stats the path and hands back the kept listing only while device, inode and
 * modification time still match; otherwise readHostDirectory reads it anew, sorts it by host name
 * and only then gives out DOS names, since the lookup index holds positions in the sorted order.
 * Sizes and times come later, from readEntryStatus for chosen entries. Errors come back as DOS
 * codes, with 0 for success.
 */
#include "platform/hostdirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/doserrors.h"
#include "platform/shortnames.h"

namespace fileopen {

namespace {

// More listings than a user walks through in one session; the oldest goes first.
constexpr std::size_t cacheSlots = 64;

bool isDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// The directory type readdir reports is enough except for links and file systems
// that do not report types; those are asked with a stat that follows links.
bool isDirectoryEntry(int directoryFd, const dirent& entry) {
    if (entry.d_type == DT_DIR) {
        return true;
    }
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) {
        return false;
    }
    struct stat status {};
    // A link whose target is gone fails the stat and so counts as a file.
    return fstatat(directoryFd, entry.d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
}

void giveDosNames(HostDirectory& directory) {
    std::vector<std::string> hostNames;
    hostNames.reserve(directory.entries.size());
    for (const HostEntry& entry : directory.entries) {
        hostNames.push_back(entry.hostName);
    }
    std::vector<std::string> dosNames = assignShortNames(hostNames);
    directory.byDosName.reserve(dosNames.size());
    for (std::size_t i = 0; i < dosNames.size(); ++i) {
        directory.entries[i].dosName = std::move(dosNames[i]);
        // The map holds positions, so entries must not be sorted, inserted into or erased from
        // after this.
        directory.byDosName.emplace(directory.entries[i].dosName, i);
    }
}

// Size and time of entries [begin, end) of `indices`. Each entry is independent of
// the others, so ranges can be read side by side.
void readStatusRange(int directoryFd, HostDirectory& directory,
                     const std::vector<std::size_t>& indices, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        HostEntry& entry = directory.entries[indices[i]];
        struct stat status {};
        if (fstatat(directoryFd, entry.hostName.c_str(), &status, 0) == 0) {
            entry.size = S_ISDIR(status.st_mode) ? 0 : static_cast<std::int64_t>(status.st_size);
            entry.modified = status.st_mtim.tv_sec;
        } else {
            // A dangling link or a loop: a file of size 0 with the link's own time.
            entry.size = 0;
            entry.modified =
                fstatat(directoryFd, entry.hostName.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0
                    ? status.st_mtim.tv_sec
                    : 0;
        }
    }
}

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool earlier(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

const HostEntry* HostDirectory::findDosName(const std::string& dosName) const {
    auto found = byDosName.find(dosName);
    return found == byDosName.end() ? nullptr : &entries[found->second];
}

const HostEntry* HostDirectory::findHostName(std::string_view hostName) const {
    // The binary search relies on the order readHostDirectory sorts in, plain byte order of
    // hostName.
    auto found = std::lower_bound(
        entries.begin(), entries.end(), hostName,
        [](const HostEntry& entry, std::string_view name) { return entry.hostName < name; });
    return found != entries.end() && found->hostName == hostName ? &*found : nullptr;
}

DirectoryRead readHostDirectory(const std::string& hostPath) {
    DIR* stream = opendir(hostPath.c_str());
    if (stream == nullptr) {
        return {dosCodeForDirectory(errno), nullptr};
    }
    auto directory = std::make_shared<HostDirectory>();
    // The descriptor belongs to the stream: closedir ends it, so it needs no close of its own.
    const int directoryFd = dirfd(stream);
    errno = 0;
    while (const dirent* entry = readdir(stream)) {
        if (!isDot(entry->d_name)) {
            HostEntry hostEntry;
            hostEntry.hostName = entry->d_name;
            hostEntry.hidden = entry->d_name[0] == '.';
            hostEntry.isDirectory = isDirectoryEntry(directoryFd, *entry);
            directory->entries.push_back(std::move(hostEntry));
        }
        // readdir returns null both at the end and on failure, and only errno tells them apart; a
        // failed stat in isDirectoryEntry may have set it, so it is cleared before the next call.
        errno = 0;
    }
    // Kept before closedir, which can change errno.
    const int readError = errno;
    closedir(stream);
    if (readError != 0) {
        return {dosCodeForDirectory(readError), nullptr};
    }
    std::sort(directory->entries.begin(), directory->entries.end(),
              [](const HostEntry& a, const HostEntry& b) { return a.hostName < b.hostName; });
    giveDosNames(*directory);
    return {0, std::move(directory)};
}

// `indices` are positions in directory.entries and must be in range. When the directory cannot be
// opened, no entry is touched.
int readEntryStatus(const std::string& hostPath, HostDirectory& directory,
                    const std::vector<std::size_t>& indices) {
    const int directoryFd = open(hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directoryFd < 0) {
        return dosCodeForDirectory(errno);
    }
    readStatusRange(directoryFd, directory, indices, 0, indices.size());
    close(directoryFd);
    return 0;
}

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
    // Device and inode catch another directory put at the same path with an equal time.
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
    // A listing is reused only if the directory's time lies before `now`, which was read ahead of
    // the stat. With both at 10.004 s, another change in the same clock tick could leave the time
    // at 10.004 and go unnoticed, so the slot is not trusted and the next get reads again.
    Slot slot{
        read.directory, status.st_dev, status.st_ino, status.st_mtim, earlier(status.st_mtim, now),
        ++useCounter_};
    slots_.insert_or_assign(hostPath, std::move(slot));
    // A 65th listing pushes one out; the new slot has the highest lastUse, so an older one goes.
    if (slots_.size() > cacheSlots) {
        evictOldest();
    }
    return read;
}

// The next get for this path reads the directory again, whatever its times say.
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
