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
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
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
// by the rest. While the entries are sorted each holds its place in the order of
// the read instead of its name's offset, which `offsets` gives for each place.
struct HostNameOrder {
    const char* names;
    const std::uint32_t* offsets;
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
        return std::strcmp(names + offsets[a.nameOffset] + keyBytes,
                           names + offsets[b.nameOffset] + keyBytes) < 0;
    }
};

// Sorts the entries by host name; gives each entry's place in the order of the
// read, by entry number.
std::vector<std::uint32_t> sortByHostName(HostDirectory& directory, WorkerPool* workers) {
    const std::size_t count = directory.size();
    std::vector<std::uint32_t> offsets(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        HostEntry& entry = directory.entries[i];
        putNameKey(directory.hostNameText(entry), entry);
        offsets[i] = entry.nameOffset;
        entry.nameOffset = i;
    }
    const HostNameOrder order{directory.names.data(), offsets.data()};
    if (workers != nullptr) {
        sortInParallel(*workers, directory.entries.begin(), directory.entries.end(), order);
    } else {
        std::sort(directory.entries.begin(), directory.entries.end(), order);
    }
    std::vector<std::uint32_t> places(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        HostEntry& entry = directory.entries[i];
        places[i] = entry.nameOffset;
        entry.nameOffset = offsets[places[i]];
    }
    return places;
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

// Calls read(k) once for each k in [0, count), side by side on the workers (where
// they are given) in pieces sized to what a read costs here.
void forEachRead(WorkerPool* workers, std::size_t count,
                 const std::function<void(std::size_t)>& read) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::size_t done = 0;
    Clock::duration waited{};
    while (done < count && done < timedReads && waited < timedWait) {
        read(done++);
        waited = Clock::now() - start;
    }
    if (done == count) {
        return;
    }
    const auto perRead = std::max<Clock::duration>(waited / done, Clock::duration(1));
    const auto piece = static_cast<std::size_t>(std::clamp<Clock::rep>(
        Clock::duration(pieceWait) / perRead, 1, static_cast<Clock::rep>(statusPiece)));
    const std::size_t rest = count - done;
    const auto readPiece = [&read, done](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) {
            read(done + k);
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

// Tells the kind of each entry still unprobed (its type not given, or a link),
// with one status read each, side by side; adds the sizes and times those reads
// brought to `known`.
void probeKinds(const HostTree& tree, const Opened& root, std::string_view relative,
                int directoryFd, HostDirectory& directory, WorkerPool* workers, StatusRead& known) {
    std::vector<std::uint32_t> probed;
    for (std::uint32_t i = 0; i < directory.size(); ++i) {
        if (directory.entries[i].kind == unprobed) {
            probed.push_back(i);
        }
    }
    if (probed.empty()) {
        return;
    }
    known.status.resize(directory.size());
    known.read.resize(directory.size());
    const int sync = statusSyncOf(directoryFd);
    forEachRead(workers, probed.size(), [&](std::size_t k) {
        const std::uint32_t i = probed[k];
        HostEntry& entry = directory.entries[i];
        const char* name = directory.hostNameText(entry);
        struct statx read {};
        if (statx(directoryFd, name, sync | AT_SYMLINK_NOFOLLOW, statusWanted, &read) != 0) {
            entry.kind = 0;  // gone since, or unreadable: a file of size 0
            known.read[i] = 1;
        } else if (S_ISLNK(read.stx_mode)) {
            entry.kind = linkKind(tree, root, relative, directoryFd, name);
        } else {
            entry.kind = S_ISDIR(read.stx_mode) ? HostEntry::directoryBit : 0;
            known.status[i] = statusFrom(read);
            known.read[i] = 1;
        }
    });
}

// Entries whose statuses are read in one piece of work while the directory is
// still being read: enough to be worth handing to a thread, few enough that the
// threads start soon.
constexpr std::size_t aheadChunk = 1024;

// What reading an entry's status ahead found.
enum class Found : std::uint8_t { notRead, nothing, file, directory, link };

// The entries [first, first + aheadChunk) of a directory in the order it is read,
// and the statuses read of those among them that are wanted.
struct ChunkOfReads {
    std::size_t first = 0;
    std::vector<std::uint16_t> wanted;  // places in the chunk, in order
    std::string names;                  // theirs, each ended by NUL
    std::vector<EntryStatus> status;    // by place in the chunk
    std::vector<Found> found;
};

// The chunks of a directory being read, handed from the thread that reads it to
// the threads that read the statuses, as they come.
class ReadsAhead {
  public:
    ReadsAhead(int directoryFd, int sync) : directoryFd_(directoryFd), sync_(sync) {}

    ChunkOfReads& chunkAt(std::size_t entry) {
        if (entry % aheadChunk == 0) {
            if (entry != 0) {
                post();
            }
            filling_.first = entry;
        }
        return filling_;
    }
    // The reading is over (or failed): what is left is handed out.
    void finish() {
        try {
            post();
        } catch (...) {
            markFinished();
            throw;
        }
        markFinished();
    }
    // Reads the statuses of the chunks handed out until the reading is over and
    // none is left. Each thread reads through a descriptor of its own for the
    // directory: one that all threads share has its count changed by every read,
    // and its cache line goes from core to core.
    void work() {
        const HostFd own(openat(directoryFd_, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
        const int fd = own.get() >= 0 ? own.get() : directoryFd_;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            posted_.wait(lock, [this] { return finished_ || taken_ < chunks_.size(); });
            if (taken_ == chunks_.size()) {
                return;
            }
            ChunkOfReads& chunk = chunks_[taken_++];
            lock.unlock();
            read(fd, chunk);
            lock.lock();
        }
    }
    std::deque<ChunkOfReads>& chunks() { return chunks_; }
    bool anyRead() const { return anyRead_; }

  private:
    void markFinished() {
        const std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
        posted_.notify_all();
    }
    void post() {
        const bool toRead = !filling_.wanted.empty();
        anyRead_ = anyRead_ || toRead;
        const std::lock_guard<std::mutex> lock(mutex_);
        chunks_.push_back(std::move(filling_));
        filling_ = {};
        if (toRead) {
            posted_.notify_one();
        }
    }
    void read(int fd, ChunkOfReads& chunk) const {
        if (chunk.wanted.empty()) {
            return;
        }
        chunk.status.resize(aheadChunk);
        chunk.found.assign(aheadChunk, Found::notRead);
        const char* name = chunk.names.data();
        for (const std::uint16_t place : chunk.wanted) {
            struct statx read {};
            if (statx(fd, name, sync_ | AT_SYMLINK_NOFOLLOW, statusWanted, &read) != 0) {
                chunk.found[place] = Found::nothing;
            } else if (S_ISLNK(read.stx_mode)) {
                chunk.found[place] = Found::link;
            } else {
                chunk.found[place] = S_ISDIR(read.stx_mode) ? Found::directory : Found::file;
                chunk.status[place] = statusFrom(read);
            }
            name += std::strlen(name) + 1;
        }
        std::string().swap(chunk.names);
    }

    int directoryFd_;
    int sync_;
    ChunkOfReads filling_;
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<ChunkOfReads> chunks_;
    std::size_t taken_ = 0;
    bool finished_ = false;
    bool anyRead_ = false;
};

bool wantedAhead(const StatusAhead& ahead, const char* name, std::uint8_t kind) {
    if (kind == unprobed) {
        return true;  // its type is learnt from the read (a link's is read again)
    }
    if (name[0] == '.' && !ahead.hidden) {
        return false;
    }
    return (kind & HostEntry::directoryBit) != 0 ? ahead.directories : ahead.files;
}

// The kinds that the reads ahead told, for the entries still in the order of the
// read.
void takeReadsAhead(const std::deque<ChunkOfReads>& chunks, HostDirectory& directory) {
    for (const ChunkOfReads& chunk : chunks) {
        for (const std::uint16_t place : chunk.wanted) {
            HostEntry& entry = directory.entries[chunk.first + place];
            if (entry.kind == unprobed && chunk.found[place] != Found::link) {
                entry.kind = chunk.found[place] == Found::directory ? HostEntry::directoryBit : 0;
            }
        }
    }
}

// The sizes and times the reads ahead brought, for the entries as they are ordered
// now, from each entry's place in the order of the read (chunk k holds the places
// from k * aheadChunk on).
void statusOfReadsAhead(const std::deque<ChunkOfReads>& chunks,
                        const std::vector<std::uint32_t>& places, WorkerPool* workers,
                        StatusRead& known) {
    known.status.resize(places.size());
    known.read.resize(places.size());
    const auto work = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const ChunkOfReads& chunk = chunks[places[i] / aheadChunk];
            const std::size_t place = places[i] % aheadChunk;
            if (chunk.found.empty()) {
                continue;
            }
            const Found found = chunk.found[place];
            if (found == Found::nothing || found == Found::file || found == Found::directory) {
                known.status[i] = chunk.status[place];
                known.read[i] = 1;
            }
        }
    };
    if (workers != nullptr) {
        workers->forEachPiece(places.size(), statusPiece, work);
    } else {
        work(0, places.size());
    }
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

namespace {

// The kind of an entry from the type the host gave.
std::uint8_t kindOfType(unsigned char type) {
    if (type == DT_DIR) {
        return HostEntry::directoryBit;
    }
    return type == DT_LNK || type == DT_UNKNOWN ? unprobed : 0;
}

// Reads the entries of `stream` into `directory`, in the order the host gives
// them, and hands those whose statuses are wanted to `readsAhead`; gives the
// host's error code, 0 when all was read.
int readAllEntries(DIR* stream, const std::vector<std::string>& leftOut, StatusAhead ahead,
                   ReadsAhead& readsAhead, HostDirectory& directory) {
    errno = 0;
    while (const dirent* entry = readdir(stream)) {
        const char* name = entry->d_name;
        if (!isDot(name) && std::find(leftOut.begin(), leftOut.end(), name) == leftOut.end()) {
            HostEntry read;
            read.nameOffset = static_cast<std::uint32_t>(directory.names.size());
            read.kind = kindOfType(entry->d_type);
            const std::size_t length = std::strlen(name) + 1;
            ChunkOfReads& chunk = readsAhead.chunkAt(directory.entries.size());
            if (entry->d_type != DT_LNK && wantedAhead(ahead, name, read.kind)) {
                chunk.wanted.push_back(
                    static_cast<std::uint16_t>(directory.entries.size() - chunk.first));
                chunk.names.append(name, length);
            }
            directory.names.append(name, length);
            directory.entries.pushBack(read);
        }
        errno = 0;
    }
    return errno;
}

}  // namespace

DirectoryRead readEntries(const HostTree& tree, std::string_view relative, int directoryFd,
                          const std::vector<std::string>& leftOut, WorkerPool* workers,
                          StatusAhead ahead) {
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
    ReadsAhead readsAhead(directoryFd, statusSyncOf(directoryFd));
    int readError = 0;
    // One thread reads the directory and hands out its entries in chunks; the
    // others read their statuses meanwhile.
    const std::function<void(std::size_t, std::size_t)> work = [&](std::size_t begin, std::size_t) {
        if (begin == 0) {
            try {
                readError = readAllEntries(stream, leftOut, ahead, readsAhead, *directory);
            } catch (...) {
                readsAhead.finish();
                throw;
            }
            readsAhead.finish();
        }
        readsAhead.work();
    };
    if (workers != nullptr) {
        workers->forEachPiece(workers->threadsNow(), 1, work);
    } else {
        work(0, 1);
    }
    closedir(stream);
    if (readError != 0) {
        return {dosCodeForDirectory(readError), nullptr, {}};
    }
    directory->names.shrinkToFit();
    directory->entries.shrinkToFit();
    std::deque<ChunkOfReads>& chunks = readsAhead.chunks();
    takeReadsAhead(chunks, *directory);
    const Opened root = openRoot(tree);  // for the links among the entries
    const std::vector<std::uint32_t> places = sortByHostName(*directory, workers);
    StatusRead statusNow;
    if (readsAhead.anyRead()) {
        statusOfReadsAhead(chunks, places, workers, statusNow);
        std::deque<ChunkOfReads>().swap(chunks);
    }
    probeKinds(tree, root, relative, directoryFd, *directory, workers, statusNow);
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
    forEachRead(workers, directory.links.size(), [&](std::size_t k) {
        HostEntry& entry = directory.entries[directory.links[k]];
        entry.kind = linkKind(tree, root, relative, directoryFd, directory.hostNameText(entry));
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
    forEachRead(&workers, unknown.size(), [&](std::size_t j) {
        const std::uint32_t k = unknown[j];
        const HostEntry& entry = directory.entries[entries[k]];
        const char* name = directory.hostNameText(entry);
        if (!entry.isLink()) {
            // One that cannot be read keeps the size and time 0.
            statusOf(directoryFd, name, sync | AT_SYMLINK_NOFOLLOW, status[k]);
        } else if (!linkTargetStatus(tree, root, relative, directoryFd, name, entry, sync,
                                     status[k])) {
            // Dangling, a loop, or out of the tree: a file of size 0 with the
            // link's own time.
            statusOf(directoryFd, name, sync | AT_SYMLINK_NOFOLLOW, status[k]);
            status[k].size = 0;
        }
    });
    return 0;
}

}  // namespace fileopen
