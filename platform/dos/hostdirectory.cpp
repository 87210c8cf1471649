#include "platform/dos/hostdirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <numeric>
#include <utility>

#include "platform/dos/hosterrors.h"
#include "platform/dos/parallel.h"
#include "platform/dos/shortnames.h"

namespace fileopen {

namespace {

bool isDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// What an entry is when the host does not say or when it is a link: a link is
// what it leads to, as long as that lies inside the tree.
ReadEntry classified(const HostTree& tree, std::string_view relative, int directoryFd,
                     const dirent& entry) {
    ReadEntry read{entry.d_name, entry.d_type == DT_DIR, false, false};
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) {
        return read;
    }
    struct stat status {};
    if (fstatat(directoryFd, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return read;
    }
    if (!S_ISLNK(status.st_mode)) {
        read.isDirectory = S_ISDIR(status.st_mode);
        return read;
    }
    read.isLink = true;
    if (tree.followLinksOut) {
        read.isDirectory =
            fstatat(directoryFd, entry.d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
        return read;
    }
    const Opened target = openBeneath(tree, childOf(relative, entry.d_name), O_PATH);
    if (target.error == 0) {
        read.isDirectory = fstat(target.fd.get(), &status) == 0 && S_ISDIR(status.st_mode);
    } else {
        read.leadsOut = target.error == EXDEV;
    }
    return read;
}

// Indices of the entries in DIR's name order, sorted on the blank-padded fields
// side by side in one key.
std::vector<std::uint32_t> dosNameOrder(const std::vector<HostEntry>& entries) {
    struct Key {
        std::array<char, 11> fields;
        std::uint32_t index;
    };
    std::vector<Key> keys(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string_view name = entries[i].dosName;
        const std::size_t dot = std::min(name.find('.'), name.size());
        keys[i].fields.fill(' ');
        name.copy(keys[i].fields.data(), std::min<std::size_t>(dot, 8));
        if (dot < name.size()) {
            name.substr(dot + 1).copy(keys[i].fields.data() + 8, 3);
        }
        keys[i].index = static_cast<std::uint32_t>(i);
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return std::memcmp(a.fields.data(), b.fields.data(), a.fields.size()) < 0;
    });
    std::vector<std::uint32_t> order(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        order[i] = keys[i].index;
    }
    return order;
}

std::pair<std::string_view, std::string_view> dosNameFields(std::string_view dosName) {
    const std::size_t dot = dosName.find('.');
    if (dot == std::string_view::npos) {
        return {dosName, {}};
    }
    return {dosName.substr(0, dot), dosName.substr(dot + 1)};
}

// Enough entries to be worth a thread of their own when reading status.
constexpr std::size_t statusPiece = 1024;

// What a size and time read tells; false when the entry cannot be read.
bool statusOf(int fd, const char* name, int flags, HostEntry& entry) {
    constexpr unsigned wanted = STATX_TYPE | STATX_SIZE | STATX_MTIME;
    struct statx status {};
    if (statx(fd, name, AT_STATX_SYNC_AS_STAT | flags, wanted, &status) != 0) {
        return false;
    }
    entry.size = S_ISDIR(status.stx_mode) ? 0 : static_cast<std::int64_t>(status.stx_size);
    entry.modified = status.stx_mtime.tv_sec;
    return true;
}

// A link's target as the tree lets it be reached; false for one that leads out
// of the tree or nowhere.
bool linkTargetStatus(const HostTree& tree, std::string_view relative, int directoryFd,
                      HostEntry& entry) {
    if (entry.leadsOut) {
        return false;
    }
    if (tree.followLinksOut) {
        return statusOf(directoryFd, entry.hostName.c_str(), 0, entry);
    }
    const Opened target = openBeneath(tree, childOf(relative, entry.hostName), O_PATH);
    return target.error == 0 && statusOf(target.fd.get(), "", AT_EMPTY_PATH, entry);
}

// Size and time of entries [begin, end) of `indices`, one statx each asking only
// for type, size and modification time. Each entry is independent of the others,
// so ranges are read side by side.
void readStatusRange(const HostTree& tree, std::string_view relative, int directoryFd,
                     HostDirectory& directory, const std::vector<std::size_t>& indices,
                     std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        HostEntry& entry = directory.entries[indices[i]];
        const bool read = entry.isLink ? linkTargetStatus(tree, relative, directoryFd, entry)
                                       : statusOf(directoryFd, entry.hostName.c_str(),
                                                  AT_SYMLINK_NOFOLLOW, entry);
        if (!read) {
            // Dangling, a loop, or out of the tree: a file of size 0 with the link's
            // own time.
            entry.size = 0;
            entry.modified = 0;
            statusOf(directoryFd, entry.hostName.c_str(), AT_SYMLINK_NOFOLLOW, entry);
            entry.size = 0;
        }
    }
}

}  // namespace

// Short names hold no blank and no byte below it, so a field that is the start of
// another comes first, as it does padded with blanks.
bool dosNameBefore(std::string_view a, std::string_view b) {
    return dosNameFields(a) < dosNameFields(b);
}

const HostEntry* HostDirectory::findDosName(const std::string& dosName) const {
    auto found = std::lower_bound(byDosName.begin(), byDosName.end(), dosName,
                                  [this](std::uint32_t index, const std::string& name) {
                                      return dosNameBefore(entries[index].dosName, name);
                                  });
    return found != byDosName.end() && entries[*found].dosName == dosName ? &entries[*found]
                                                                          : nullptr;
}

const HostEntry* HostDirectory::findHostName(std::string_view hostName) const {
    auto found = std::lower_bound(
        entries.begin(), entries.end(), hostName,
        [](const HostEntry& entry, std::string_view name) { return entry.hostName < name; });
    return found != entries.end() && found->hostName == hostName ? &*found : nullptr;
}

EntriesRead readEntries(const HostTree& tree, std::string_view relative, int directoryFd,
                        const std::vector<std::string>& leftOut) {
    const int streamFd = fcntl(directoryFd, F_DUPFD_CLOEXEC, 0);
    DIR* stream = streamFd >= 0 ? fdopendir(streamFd) : nullptr;
    if (stream == nullptr) {
        const int error = errno;
        if (streamFd >= 0) {
            close(streamFd);
        }
        return {dosCodeForDirectory(error), {}};
    }
    rewinddir(stream);
    EntriesRead read;
    errno = 0;
    while (const dirent* entry = readdir(stream)) {
        if (!isDot(entry->d_name) &&
            std::find(leftOut.begin(), leftOut.end(), entry->d_name) == leftOut.end()) {
            read.entries.push_back(classified(tree, relative, directoryFd, *entry));
        }
        errno = 0;
    }
    const int readError = errno;
    closedir(stream);
    if (readError != 0) {
        return {dosCodeForDirectory(readError), {}};
    }
    std::sort(read.entries.begin(), read.entries.end(),
              [](const ReadEntry& a, const ReadEntry& b) { return a.hostName < b.hostName; });
    return read;
}

std::shared_ptr<HostDirectory> namedListing(std::vector<ReadEntry> entries,
                                            const std::vector<GivenName>& given) {
    std::vector<std::string> hostNames(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        hostNames[i] = std::move(entries[i].hostName);
    }
    std::vector<std::string> dosNames = stableNames(hostNames, given);
    auto directory = std::make_shared<HostDirectory>();
    directory->entries.resize(hostNames.size());
    for (std::size_t i = 0; i < hostNames.size(); ++i) {
        HostEntry& entry = directory->entries[i];
        entry.hidden = hostNames[i].front() == '.';
        entry.hostName = std::move(hostNames[i]);
        entry.dosName = std::move(dosNames[i]);
        entry.isDirectory = entries[i].isDirectory;
        entry.isLink = entries[i].isLink;
        entry.leadsOut = entries[i].leadsOut;
    }
    directory->byDosName = dosNameOrder(directory->entries);
    return directory;
}

DirectoryRead readHostDirectory(const HostTree& tree, std::string_view relative) {
    const Opened directory = openBeneath(tree, relative, O_RDONLY | O_DIRECTORY);
    if (directory.error != 0) {
        return {dosCodeForDirectory(directory.error), nullptr};
    }
    EntriesRead read = readEntries(tree, relative, directory.fd.get());
    if (read.error != 0) {
        return {read.error, nullptr};
    }
    return {0, namedListing(std::move(read.entries))};
}

int readEntryStatus(const HostTree& tree, std::string_view relative, HostDirectory& directory,
                    const std::vector<std::size_t>& indices) {
    const Opened opened = openBeneath(tree, relative, O_RDONLY | O_DIRECTORY);
    if (opened.error != 0) {
        return dosCodeForDirectory(opened.error);
    }
    const int directoryFd = opened.fd.get();
    forEachPiece(indices.size(), statusPiece, [&](std::size_t begin, std::size_t end) {
        readStatusRange(tree, relative, directoryFd, directory, indices, begin, end);
    });
    return 0;
}

}  // namespace fileopen
