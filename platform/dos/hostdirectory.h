// One host directory as the DOS machine sees it: its entries under their DOS names,
// with size and time read for the entries a listing shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/hosttree.h"
#include "platform/dos/stablenames.h"

namespace fileopen {

struct HostEntry {
    std::string hostName;  // bytes as the host file system holds them
    std::string dosName;   // NAME or NAME.EXT, upper case, code page 437
    bool isDirectory = false;
    bool hidden = false;  // host names beginning with "."
    bool isLink = false;  // a symbolic link: its target's type, size and time are shown
    // A link whose target lies outside the drive's tree: shown as a file of 0 bytes,
    // as a link that leads nowhere is, and never opened.
    bool leadsOut = false;
    // Filled by readEntryStatus, which every listing calls again: a file's size and
    // time change without changing its directory.
    std::int64_t size = 0;
    std::time_t modified = 0;
};

struct HostDirectory {
    std::vector<HostEntry> entries;  // in byte order of the host names
    // Indices of the entries in the order DIR sorts names in (see dosNameBefore).
    std::vector<std::uint32_t> byDosName;

    // The entry with this DOS name (already upper case), or nullptr.
    const HostEntry* findDosName(const std::string& dosName) const;
    // The entry with this host name, or nullptr.
    const HostEntry* findHostName(std::string_view hostName) const;
};

// The order of DOS names by their blank-padded name fields, then their extension
// fields, as DIR /ON lists them.
bool dosNameBefore(std::string_view a, std::string_view b);

struct DirectoryRead {
    int error = 0;  // DOS code; 0 when `directory` holds the listing
    std::shared_ptr<HostDirectory> directory;
};

// What the host tells of one entry before it has a DOS name.
struct ReadEntry {
    std::string hostName;
    bool isDirectory = false;
    bool isLink = false;
    bool leadsOut = false;
};

struct EntriesRead {
    int error = 0;                   // DOS code
    std::vector<ReadEntry> entries;  // in byte order of the host names
};

// The entries of the directory open as `directoryFd`, which lies at `relative` in
// the tree, without "." and "..", and without the host names in `left out`. A link
// is what it leads to inside the tree; one that leads out of it, or nowhere
// (dangling, a loop), is a file.
EntriesRead readEntries(const HostTree& tree, std::string_view relative, int directoryFd,
                        const std::vector<std::string>& leftOut = {});

// The listing of those entries under DOS names: the names `given` before keep
// their entries (see stableNames).
std::shared_ptr<HostDirectory> namedListing(std::vector<ReadEntry> entries,
                                            const std::vector<GivenName>& given = {});

// Reads a directory of the tree and gives its entries the names a directory seen
// for the first time gets.
DirectoryRead readHostDirectory(const HostTree& tree, std::string_view relative);

// Reads size and modification time of the entries at the given indices of a
// directory at `relative` in the tree. An entry that cannot be read, or a link
// that leads out of the tree or nowhere, is a file of size 0 (with the link's own
// time). Returns a DOS code when the directory itself cannot be opened.
int readEntryStatus(const HostTree& tree, std::string_view relative, HostDirectory& directory,
                    const std::vector<std::size_t>& indices);

}  // namespace fileopen
