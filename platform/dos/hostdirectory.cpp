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
    return fstatat(directoryFd, entry.d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
}

// What readdir tells of one entry.
struct ReadName {
    std::string hostName;
    bool isDirectory = false;
};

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

// The entries in byte order of the host names with their DOS names.
std::shared_ptr<HostDirectory> directoryOf(std::vector<ReadName> read) {
    std::sort(read.begin(), read.end(),
              [](const ReadName& a, const ReadName& b) { return a.hostName < b.hostName; });
    std::vector<std::string> hostNames(read.size());
    std::vector<bool> directories(read.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        hostNames[i] = std::move(read[i].hostName);
        directories[i] = read[i].isDirectory;
    }
    std::vector<ReadName>().swap(read);
    std::vector<std::string> dosNames = assignShortNames(hostNames);
    auto directory = std::make_shared<HostDirectory>();
    directory->entries.resize(hostNames.size());
    for (std::size_t i = 0; i < hostNames.size(); ++i) {
        HostEntry& entry = directory->entries[i];
        entry.hidden = hostNames[i].front() == '.';
        entry.hostName = std::move(hostNames[i]);
        entry.dosName = std::move(dosNames[i]);
        entry.isDirectory = directories[i];
    }
    std::vector<std::string>().swap(hostNames);
    std::vector<std::string>().swap(dosNames);
    directory->byDosName = dosNameOrder(directory->entries);
    return directory;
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

// Size and time of entries [begin, end) of `indices`, one statx each asking only
// for type, size and modification time. Each entry is independent of the others,
// so ranges are read side by side.
void readStatusRange(int directoryFd, HostDirectory& directory,
                     const std::vector<std::size_t>& indices, std::size_t begin, std::size_t end) {
    constexpr unsigned wanted = STATX_TYPE | STATX_SIZE | STATX_MTIME;
    for (std::size_t i = begin; i < end; ++i) {
        HostEntry& entry = directory.entries[indices[i]];
        struct statx status {};
        if (statx(directoryFd, entry.hostName.c_str(), AT_STATX_SYNC_AS_STAT, wanted, &status) ==
            0) {
            entry.size = S_ISDIR(status.stx_mode) ? 0 : static_cast<std::int64_t>(status.stx_size);
            entry.modified = status.stx_mtime.tv_sec;
        } else {
            // A dangling link or a loop: a file of size 0 with the link's own time.
            entry.size = 0;
            entry.modified =
                statx(directoryFd, entry.hostName.c_str(),
                      AT_STATX_SYNC_AS_STAT | AT_SYMLINK_NOFOLLOW, STATX_MTIME, &status) == 0
                    ? status.stx_mtime.tv_sec
                    : 0;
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

DirectoryRead readHostDirectory(const std::string& hostPath) {
    DIR* stream = opendir(hostPath.c_str());
    if (stream == nullptr) {
        return {dosCodeForDirectory(errno), nullptr};
    }
    std::vector<ReadName> read;
    const int directoryFd = dirfd(stream);
    errno = 0;
    while (const dirent* entry = readdir(stream)) {
        if (!isDot(entry->d_name)) {
            read.push_back({entry->d_name, isDirectoryEntry(directoryFd, *entry)});
        }
        errno = 0;
    }
    const int readError = errno;
    closedir(stream);
    if (readError != 0) {
        return {dosCodeForDirectory(readError), nullptr};
    }
    return {0, directoryOf(std::move(read))};
}

int readEntryStatus(const std::string& hostPath, HostDirectory& directory,
                    const std::vector<std::size_t>& indices) {
    const int directoryFd = open(hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directoryFd < 0) {
        return dosCodeForDirectory(errno);
    }
    forEachPiece(indices.size(), statusPiece, [&](std::size_t begin, std::size_t end) {
        readStatusRange(directoryFd, directory, indices, begin, end);
    });
    close(directoryFd);
    return 0;
}

}  // namespace fileopen
