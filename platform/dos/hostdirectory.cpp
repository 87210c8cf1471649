#include "platform/dos/hostdirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <tuple>
#include <utility>

#include "platform/dos/hosterrors.h"
#include "platform/dos/parallel.h"

namespace fileopen {

namespace {

bool isDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Before the probe in readEntries, the kind of an entry whose type the host did
// not give, or that is a link.
constexpr std::uint8_t unprobed = 0x80;

// What a link is: what it leads to, as long as that lies inside the tree (opened
// from `root`, as openRoot gave it).
std::uint8_t linkKind(const HostTree& tree, const Opened& root, std::string_view relative,
                      int directoryFd, const char* name) {
    struct stat status {};
    if (tree.followLinksOut) {
        const bool directory =
            fstatat(directoryFd, name, &status, 0) == 0 && S_ISDIR(status.st_mode);
        return HostEntry::linkBit | (directory ? HostEntry::directoryBit : 0);
    }
    const Opened target = openBeneath(tree, root, childOf(relative, name), O_PATH);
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
        const std::uint64_t headA = bytesInOrder(a.dos.data());
        const std::uint64_t headB = bytesInOrder(b.dos.data());
        if (headA != headB) {
            return headA < headB;
        }
        const std::uint32_t tailA = threeBytesInOrder(a.dos.data() + 8);
        const std::uint32_t tailB = threeBytesInOrder(b.dos.data() + 8);
        if (tailA != tailB) {
            return tailA < tailB;
        }
        if (a.dos.back() == '\0') {
            return false;  // the same name, shorter than the key (which NULs pad)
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

// Enough entries to be worth a thread of their own when reading status from a
// file system that answers at once.
constexpr std::size_t statusPiece = 2048;

// The waiting a piece of status reads should hold to be worth a thread: on a
// local file system, where a read takes a microsecond or two, about statusPiece
// reads; on a network file system, where each waits for an answer, a few, so
// that as many are in flight as there are threads.
constexpr std::chrono::microseconds pieceWait(3000);
// The first reads, which run in the calling thread and tell what one costs:
// until this many are done or this long has passed.
constexpr std::size_t timedReads = 64;
constexpr std::chrono::microseconds timedWait(250);

// Reads in a piece from which each piece opens the directory for itself: on a
// file system that answers at once, statx from many threads through one
// descriptor changes the count of its open file at every call, and its cache
// line goes from core to core.
constexpr std::size_t ownDescriptorPiece = 256;

// Calls read(fd, k) once for each k in [0, count), side by side on the workers
// (where they are given) in pieces sized to what a read costs here; `fd` is
// `directoryFd` or, in long pieces, the same directory opened for the piece.
void forEachRead(WorkerPool* workers, std::size_t count, int directoryFd,
                 const std::function<void(int, std::size_t)>& read) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::size_t done = 0;
    Clock::duration waited{};
    while (done < count && done < timedReads && waited < timedWait) {
        read(directoryFd, done++);
        waited = Clock::now() - start;
    }
    if (done == count) {
        return;
    }
    const auto perRead = std::max<Clock::duration>(waited / done, Clock::duration(1));
    const auto piece = static_cast<std::size_t>(std::clamp<Clock::rep>(
        Clock::duration(pieceWait) / perRead, 1, static_cast<Clock::rep>(statusPiece)));
    const std::size_t rest = count - done;
    const auto readPiece = [&read, done, directoryFd](std::size_t begin, std::size_t end) {
        const HostFd own(end - begin >= ownDescriptorPiece
                             ? openat(directoryFd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC)
                             : -1);
        const int fd = own.isOpen() ? own.get() : directoryFd;
        for (std::size_t k = begin; k < end; ++k) {
            read(fd, done + k);
        }
    };
    if (workers != nullptr) {
        workers->forEachPiece(rest, piece, readPiece);
    } else {
        readPiece(0, rest);
    }
}

// How a status read may be answered on the file system of `fd` (statx's sync
// flags). On FUSE the lookup of a name that precedes the read brings the entry's
// attributes from the file system itself, so they are as fresh as the second
// request that AT_STATX_SYNC_AS_STAT makes where the mount keeps no attributes;
// elsewhere (NFS, SMB) AT_STATX_DONT_SYNC would take attributes cached past the
// mount's own timeouts, and local file systems answer the same either way.
int statusSyncOf(int fd) {
    struct statfs fileSystem {};
    if (fstatfs(fd, &fileSystem) == 0 && fileSystem.f_type == FUSE_SUPER_MAGIC) {
        return AT_STATX_DONT_SYNC;
    }
    return AT_STATX_SYNC_AS_STAT;
}

constexpr unsigned statusWanted = STATX_TYPE | STATX_SIZE | STATX_MTIME;

EntryStatus statusFrom(const struct statx& read) {
    return {S_ISDIR(read.stx_mode) ? 0 : static_cast<std::int64_t>(read.stx_size),
            read.stx_mtime.tv_sec};
}

// What a size and time read tells; false, with `status` left as it was, when the
// entry cannot be read. `flags` holds the sync flags and the flags of the path.
bool statusOf(int fd, const char* name, int flags, EntryStatus& status) {
    struct statx read {};
    if (statx(fd, name, flags, statusWanted, &read) != 0) {
        return false;
    }
    status = statusFrom(read);
    return true;
}

// A link's target as the tree lets it be reached from `root` (as openRoot gave
// it); false for one that leads out of the tree or nowhere.
bool linkTargetStatus(const HostTree& tree, const Opened& root, std::string_view relative,
                      int directoryFd, const char* name, const HostEntry& entry, int sync,
                      EntryStatus& status) {
    if (entry.leadsOut()) {
        return false;
    }
    if (tree.followLinksOut) {
        return statusOf(directoryFd, name, sync, status);
    }
    const Opened target = openBeneath(tree, root, childOf(relative, name), O_PATH);
    return target.error == 0 && statusOf(target.fd.get(), "", sync | AT_EMPTY_PATH, status);
}

// Tells the kind of each entry left unprobed by the readdir loop, with one status
// read each, side by side; gives the sizes and times those reads brought.
StatusRead probeKinds(const HostTree& tree, const Opened& root, std::string_view relative,
                      int directoryFd, HostDirectory& directory, WorkerPool* workers) {
    std::vector<std::uint32_t> probed;
    for (std::uint32_t i = 0; i < directory.size(); ++i) {
        if (directory.entries[i].kind == unprobed) {
            probed.push_back(i);
        }
    }
    if (probed.empty()) {
        return {};
    }
    StatusRead known;
    known.status.resize(directory.size());
    known.read.resize(directory.size());
    const int sync = statusSyncOf(directoryFd);
    forEachRead(workers, probed.size(), directoryFd, [&](int fd, std::size_t k) {
        const std::uint32_t i = probed[k];
        HostEntry& entry = directory.entries[i];
        const char* name = directory.hostNameText(entry);
        struct statx read {};
        if (statx(fd, name, sync | AT_SYMLINK_NOFOLLOW, statusWanted, &read) != 0) {
            entry.kind = 0;  // gone since, or unreadable: a file of size 0
            known.read[i] = 1;
        } else if (S_ISLNK(read.stx_mode)) {
            entry.kind = linkKind(tree, root, relative, fd, name);
        } else {
            entry.kind = S_ISDIR(read.stx_mode) ? HostEntry::directoryBit : 0;
            known.status[i] = statusFrom(read);
            known.read[i] = 1;
        }
    });
    return known;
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
        return {dosCodeForDirectory(error), nullptr, {}};
    }
    rewinddir(stream);
    auto directory = std::make_shared<HostDirectory>();
    errno = 0;
    while (const dirent* entry = readdir(stream)) {
        if (!isDot(entry->d_name) &&
            std::find(leftOut.begin(), leftOut.end(), entry->d_name) == leftOut.end()) {
            HostEntry read;
            read.nameOffset = static_cast<std::uint32_t>(directory->names.size());
            read.kind = entry->d_type == DT_DIR ? HostEntry::directoryBit
                        : entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN ? unprobed
                                                                                 : 0;
            directory->names.append(entry->d_name, std::strlen(entry->d_name) + 1);
            directory->entries.pushBack(read);
        }
        errno = 0;
    }
    const int readError = errno;
    closedir(stream);
    if (readError != 0) {
        return {dosCodeForDirectory(readError), nullptr, {}};
    }
    directory->names.shrinkToFit();
    directory->entries.shrinkToFit();
    const Opened root = openRoot(tree);  // for the links among the entries
    sortByHostName(*directory, workers);
    StatusRead statusNow = probeKinds(tree, root, relative, directoryFd, *directory, workers);
    for (std::uint32_t i = 0; i < directory->size(); ++i) {
        if (directory->entries[i].isLink()) {
            directory->links.push_back(i);
        }
    }
    return {0, std::move(directory), std::move(statusNow)};
}

void tellLinksAgain(const HostTree& tree, std::string_view relative, int directoryFd,
                    HostDirectory& directory, WorkerPool* workers) {
    if (directory.links.empty()) {
        return;
    }
    const Opened root = openRoot(tree);
    forEachRead(workers, directory.links.size(), directoryFd, [&](int fd, std::size_t k) {
        HostEntry& entry = directory.entries[directory.links[k]];
        entry.kind = linkKind(tree, root, relative, fd, directory.hostNameText(entry));
    });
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
        return {dosCodeForDirectory(opened.error), nullptr, {}};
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
    return read;
}

int readEntryStatus(const HostTree& tree, std::string_view relative, const HostDirectory& directory,
                    const std::vector<std::uint32_t>& entries, std::vector<EntryStatus>& status,
                    WorkerPool& workers, const StatusRead* known) {
    status.assign(entries.size(), EntryStatus{});
    std::vector<std::uint32_t> unknown;  // positions into `entries` still to read
    for (std::uint32_t k = 0; k < entries.size(); ++k) {
        if (known != nullptr && known->has(entries[k])) {
            status[k] = known->status[entries[k]];
        } else {
            unknown.push_back(k);
        }
    }
    if (unknown.empty()) {
        return 0;
    }
    const Opened opened = openBeneath(tree, relative, O_RDONLY | O_DIRECTORY);
    if (opened.error != 0) {
        return dosCodeForDirectory(opened.error);
    }
    const int directoryFd = opened.fd.get();
    const int sync = statusSyncOf(directoryFd);
    const Opened root = openRoot(tree);  // for the links among the entries
    forEachRead(&workers, unknown.size(), directoryFd, [&](int fd, std::size_t j) {
        const std::uint32_t k = unknown[j];
        const HostEntry& entry = directory.entries[entries[k]];
        const char* name = directory.hostNameText(entry);
        if (!entry.isLink()) {
            // One that cannot be read keeps the size and time 0.
            statusOf(fd, name, sync | AT_SYMLINK_NOFOLLOW, status[k]);
        } else if (!linkTargetStatus(tree, root, relative, fd, name, entry, sync, status[k])) {
            // Dangling, a loop, or out of the tree: a file of size 0 with the
            // link's own time.
            statusOf(fd, name, sync | AT_SYMLINK_NOFOLLOW, status[k]);
            status[k].size = 0;
        }
    });
    return 0;
}

}  // namespace fileopen
