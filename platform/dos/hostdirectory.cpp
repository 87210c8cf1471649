#include "platform/dos/hostdirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <tuple>
#include <utility>

#include "platform/dos/hosterrors.h"
#include "platform/dos/parallel.h"

namespace fileopen {

namespace {

bool isDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// What an entry is when the host does not say or when it is a link: a link is
// what it leads to, as long as that lies inside the tree (opened from `root`, as
// openRoot gave it).
std::uint8_t kindOf(const HostTree& tree, const Opened& root, std::string_view relative,
                    int directoryFd, const dirent& entry) {
    if (entry.d_type == DT_DIR) {
        return HostEntry::directoryBit;
    }
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) {
        return 0;
    }
    struct stat status {};
    if (fstatat(directoryFd, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return 0;
    }
    if (!S_ISLNK(status.st_mode)) {
        return S_ISDIR(status.st_mode) ? HostEntry::directoryBit : 0;
    }
    if (tree.followLinksOut) {
        const bool directory =
            fstatat(directoryFd, entry.d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
        return HostEntry::linkBit | (directory ? HostEntry::directoryBit : 0);
    }
    const Opened target = openBeneath(tree, root, childOf(relative, entry.d_name), O_PATH);
    if (target.error == 0) {
        const bool directory = fstat(target.fd.get(), &status) == 0 && S_ISDIR(status.st_mode);
        return HostEntry::linkBit | (directory ? HostEntry::directoryBit : 0);
    }
    return HostEntry::linkBit | (target.error == EXDEV ? HostEntry::leadsOutBit : 0);
}

// Before the entries have DOS names their fields hold the first bytes of the host
// name (NUL-padded), so that most comparisons touch no name.
constexpr std::size_t keyBytes = std::tuple_size_v<DosFields>;

void putNameKey(const char* name, HostEntry& entry) {
    entry.dos.fill('\0');
    for (std::size_t i = 0; i < keyBytes && name[i] != '\0'; ++i) {
        entry.dos[i] = name[i];
    }
}

// Host-name order: by the keys, then, for names that agree in them and are longer,
// by the rest.
struct HostNameOrder {
    const char* names;
    bool operator()(const HostEntry& a, const HostEntry& b) const {
        const int keys = std::memcmp(a.dos.data(), b.dos.data(), keyBytes);
        if (keys != 0) {
            return keys < 0;
        }
        if (std::memchr(a.dos.data(), '\0', keyBytes) != nullptr) {
            return false;  // the same name, shorter than the key
        }
        return std::strcmp(names + a.nameOffset + keyBytes, names + b.nameOffset + keyBytes) < 0;
    }
};

void sortByHostName(HostDirectory& directory, WorkerPool* workers) {
    for (HostEntry& entry : directory.entries) {
        putNameKey(directory.hostNameText(entry), entry);
    }
    const HostNameOrder order{directory.names.data()};
    if (workers != nullptr) {
        sortInParallel(*workers, directory.entries.begin(), directory.entries.end(), order);
    } else {
        std::sort(directory.entries.begin(), directory.entries.end(), order);
    }
}

// Enough entries to be worth a thread of their own when reading status.
constexpr std::size_t statusPiece = 2048;

// What a size and time read tells; false, with `status` left as it was, when the
// entry cannot be read.
bool statusOf(int fd, const char* name, int flags, EntryStatus& status) {
    constexpr unsigned wanted = STATX_TYPE | STATX_SIZE | STATX_MTIME;
    struct statx read {};
    if (statx(fd, name, AT_STATX_SYNC_AS_STAT | flags, wanted, &read) != 0) {
        return false;
    }
    status.size = S_ISDIR(read.stx_mode) ? 0 : static_cast<std::int64_t>(read.stx_size);
    status.modified = read.stx_mtime.tv_sec;
    return true;
}

// A link's target as the tree lets it be reached from `root` (as openRoot gave
// it); false for one that leads out of the tree or nowhere.
bool linkTargetStatus(const HostTree& tree, const Opened& root, std::string_view relative,
                      int directoryFd, const char* name, const HostEntry& entry,
                      EntryStatus& status) {
    if (entry.leadsOut()) {
        return false;
    }
    if (tree.followLinksOut) {
        return statusOf(directoryFd, name, 0, status);
    }
    const Opened target = openBeneath(tree, root, childOf(relative, name), O_PATH);
    return target.error == 0 && statusOf(target.fd.get(), "", AT_EMPTY_PATH, status);
}

}  // namespace

const HostEntry* HostDirectory::findDosName(std::string_view dosName) const {
    const DosFields wanted = dosFieldsOf(dosName);
    const auto* const found =
        std::lower_bound(byDosName.begin(), byDosName.end(), wanted,
                         [this](std::uint32_t index, const DosFields& fields) {
                             return dosFieldsBefore(entries[index].dos, fields);
                         });
    if (found == byDosName.end() || entries[*found].dos != wanted || dosNameOf(wanted) != dosName) {
        return nullptr;
    }
    return &entries[*found];
}

const HostEntry* HostDirectory::findHostName(std::string_view hostName) const {
    const auto* const found =
        std::lower_bound(entries.begin(), entries.end(), hostName,
                         [this](const HostEntry& entry, std::string_view name) {
                             return std::string_view(hostNameText(entry)) < name;
                         });
    return found != entries.end() && hostNameText(*found) == hostName ? &*found : nullptr;
}

DirectoryRead readEntries(const HostTree& tree, std::string_view relative, int directoryFd,
                          const std::vector<std::string>& leftOut, WorkerPool* workers) {
    const int streamFd = fcntl(directoryFd, F_DUPFD_CLOEXEC, 0);
    DIR* stream = streamFd >= 0 ? fdopendir(streamFd) : nullptr;
    if (stream == nullptr) {
        const int error = errno;
        if (streamFd >= 0) {
            close(streamFd);
        }
        return {dosCodeForDirectory(error), nullptr};
    }
    rewinddir(stream);
    const Opened root = openRoot(tree);  // for the links among the entries
    auto directory = std::make_shared<HostDirectory>();
    errno = 0;
    while (const dirent* entry = readdir(stream)) {
        if (!isDot(entry->d_name) &&
            std::find(leftOut.begin(), leftOut.end(), entry->d_name) == leftOut.end()) {
            HostEntry read;
            read.nameOffset = static_cast<std::uint32_t>(directory->names.size());
            read.kind = kindOf(tree, root, relative, directoryFd, *entry);
            directory->names.append(entry->d_name, std::strlen(entry->d_name) + 1);
            directory->entries.pushBack(read);
        }
        errno = 0;
    }
    const int readError = errno;
    closedir(stream);
    if (readError != 0) {
        return {dosCodeForDirectory(readError), nullptr};
    }
    directory->names.shrinkToFit();
    directory->entries.shrinkToFit();
    sortByHostName(*directory, workers);
    return {0, std::move(directory)};
}

void indexByDosName(HostDirectory& directory, WorkerPool* workers) {
    directory.byDosName.resize(directory.entries.size());
    for (std::size_t i = 0; i < directory.entries.size(); ++i) {
        directory.byDosName[i] = static_cast<std::uint32_t>(i);
    }
    const HostEntry* entries = directory.entries.data();
    const auto order = [entries](std::uint32_t a, std::uint32_t b) {
        return dosFieldsBefore(entries[a].dos, entries[b].dos);
    };
    if (workers != nullptr) {
        sortInParallel(*workers, directory.byDosName.begin(), directory.byDosName.end(), order);
    } else {
        std::sort(directory.byDosName.begin(), directory.byDosName.end(), order);
    }
}

DirectoryRead readHostDirectory(const HostTree& tree, std::string_view relative) {
    const Opened opened = openBeneath(tree, relative, O_RDONLY | O_DIRECTORY);
    if (opened.error != 0) {
        return {dosCodeForDirectory(opened.error), nullptr};
    }
    DirectoryRead read = readEntries(tree, relative, opened.fd.get());
    if (read.error != 0) {
        return read;
    }
    HostDirectory& directory = *read.directory;
    assignShortNames(
        directory.size(),
        [&directory](std::size_t i) { return directory.hostName(directory.entries[i]); },
        [&directory](std::size_t i) -> DosFields& { return directory.entries[i].dos; }, {});
    indexByDosName(directory);
    return {0, std::move(read.directory)};
}

int readEntryStatus(const HostTree& tree, std::string_view relative, const HostDirectory& directory,
                    const std::vector<std::uint32_t>& entries, std::vector<EntryStatus>& status,
                    WorkerPool& workers) {
    status.assign(entries.size(), EntryStatus{});
    const Opened opened = openBeneath(tree, relative, O_RDONLY | O_DIRECTORY);
    if (opened.error != 0) {
        return dosCodeForDirectory(opened.error);
    }
    const int directoryFd = opened.fd.get();
    const Opened root = openRoot(tree);  // for the links among the entries
    workers.forEachPiece(entries.size(), statusPiece, [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) {
            const HostEntry& entry = directory.entries[entries[k]];
            const char* name = directory.hostNameText(entry);
            if (!entry.isLink()) {
                // One that cannot be read keeps the size and time 0.
                statusOf(directoryFd, name, AT_SYMLINK_NOFOLLOW, status[k]);
            } else if (!linkTargetStatus(tree, root, relative, directoryFd, name, entry,
                                         status[k])) {
                // Dangling, a loop, or out of the tree: a file of size 0 with the
                // link's own time.
                statusOf(directoryFd, name, AT_SYMLINK_NOFOLLOW, status[k]);
                status[k].size = 0;
            }
        }
    });
    return 0;
}

}  // namespace fileopen
