// One host directory's listing as the DOS machine sees it (HostDirectory), and
// reading it from the host: its entries under their DOS names, as compact plain
// data (directorycache keeps listings and reads them again when the directory
// changes). All host names lie in one block, each entry is a fixed 16-byte record,
// and the index of the entries in DOS name order holds 32-bit entry numbers;
// nothing is allocated per entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/bigarray.h"
#include "platform/dos/openbeneath.h"
#include "platform/dos/parallel.h"
#include "platform/dos/shortnames.h"

namespace fileopen {

struct HostEntry {
    std::uint32_t nameOffset = 0;  // of the host name (ended by NUL) in the listing's names
    DosFields dos{};               // its DOS name
    std::uint8_t kind = 0;         // the kind bits below

    static constexpr std::uint8_t directoryBit = 1;
    static constexpr std::uint8_t linkBit = 2;  // a symbolic link, shown as what it leads to
    // A link whose target lies outside the drive's tree: shown as a file of 0 bytes,
    // as a link that leads nowhere is, and never opened.
    static constexpr std::uint8_t leadsOutBit = 4;

    bool isDirectory() const { return (kind & directoryBit) != 0; }
    bool isLink() const { return (kind & linkBit) != 0; }
    bool leadsOut() const { return (kind & leadsOutBit) != 0; }
};
static_assert(sizeof(HostEntry) == 16);

struct HostDirectory {
    BigArray<char> names;         // the host names as the host holds them, each ended by NUL
    BigArray<HostEntry> entries;  // in byte order of the host names
    // Entry numbers in the order DIR sorts names in: by the fields of the DOS name.
    BigArray<std::uint32_t> byDosName;
    // The entry numbers of the links, in order: what each is can change while the
    // directory stays as it is (tellLinksAgain).
    std::vector<std::uint32_t> links;

    std::size_t size() const { return entries.size(); }
    const char* hostNameText(const HostEntry& entry) const {
        return names.data() + entry.nameOffset;
    }
    std::string_view hostName(const HostEntry& entry) const { return hostNameText(entry); }
    // Host names beginning with "." are hidden.
    bool hidden(const HostEntry& entry) const { return hostNameText(entry)[0] == '.'; }
    static std::string dosName(const HostEntry& entry) { return dosNameOf(entry.dos); }

    // The entry with this DOS name (NAME or NAME.EXT, already upper case), or nullptr.
    const HostEntry* findDosName(std::string_view dosName) const;
    // The entry with this host name, or nullptr.
    const HostEntry* findHostName(std::string_view hostName) const;
};

// The size and time of an entry, which a listing reads anew each time: they
// change without changing the directory.
struct EntryStatus {
    std::int64_t size = 0;
    std::time_t modified = 0;
};

// Sizes and times read with a listing itself, by entry number, where reading it
// had to ask for each entry's status anyway (the host gave no entry types): they
// tell what was on disk while the listing was read, so the command that read it
// need not ask again. A link's are not among them (a listing shows its target's).
struct StatusRead {
    std::vector<EntryStatus> status;
    std::vector<std::uint8_t> read;  // 1 where status[i] holds entry i's

    bool has(std::size_t entry) const { return entry < read.size() && read[entry] != 0; }
};

struct DirectoryRead {
    int error = 0;  // DOS code; 0 when `directory` holds the listing
    std::shared_ptr<HostDirectory> directory;
    StatusRead statusNow;  // empty for a listing kept from before
};

// The entries of the directory open as `directoryFd`, which lies at `relative` in
// the tree, without "." and "..", and without the host names in `leftOut`, in byte
// order of their host names and with no DOS names yet. A link is what it leads to
// inside the tree; one that leads out of it, or nowhere (dangling, a loop), is a
// file. Where the host gives no entry's type, each entry's status is read for it,
// and its size and time kept in `statusNow`. Sorted and read side by side on the
// workers where they are given.
DirectoryRead readEntries(const HostTree& tree, std::string_view relative, int directoryFd,
                          const std::vector<std::string>& leftOut = {},
                          WorkerPool* workers = nullptr);

// Tells again what each link among the entries of a listing kept from before is,
// as readEntries does, side by side on the workers where they are given: where a
// link leads changes without a change to the directory that holds it, when its
// target is made or removed or a link on the way to it is turned.
void tellLinksAgain(const HostTree& tree, std::string_view relative, int directoryFd,
                    HostDirectory& directory, WorkerPool* workers = nullptr);

// Sorts the index of a listing whose entries have their DOS names.
void indexByDosName(HostDirectory& directory, WorkerPool* workers = nullptr);

// Reads a directory of the tree and gives its entries the names a directory seen
// for the first time gets.
DirectoryRead readHostDirectory(const HostTree& tree, std::string_view relative);

// The size and modification time of the entries at the given entry numbers of a
// directory at `relative` in the tree, result k for entries[k]: taken from `known`
// where it has them, read now for the others, many at a time. An entry that
// cannot be read, or a link that leads out of the tree or nowhere, is a file of
// size 0 (with the link's own time). Returns a DOS code when the directory itself
// cannot be opened.
int readEntryStatus(const HostTree& tree, std::string_view relative, const HostDirectory& directory,
                    const std::vector<std::uint32_t>& entries, std::vector<EntryStatus>& status,
                    WorkerPool& workers, const StatusRead* known = nullptr);

}  // namespace fileopen
