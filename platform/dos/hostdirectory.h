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

namespace fileopen {

struct HostEntry {
    std::string hostName;  // bytes as the host file system holds them
    std::string dosName;   // NAME or NAME.EXT, upper case, code page 437
    bool isDirectory = false;
    bool hidden = false;  // host names beginning with "."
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

// Reads the names of a host directory and gives them DOS names. Symbolic links are
// followed; one that leads nowhere (dangling, a loop) is a file.
DirectoryRead readHostDirectory(const std::string& hostPath);

// Reads size and modification time of the entries at the given indices of a
// directory read from hostPath. An entry that cannot be read is a file of size 0.
// Returns a DOS code when the directory itself cannot be opened.
int readEntryStatus(const std::string& hostPath, HostDirectory& directory,
                    const std::vector<std::size_t>& indices);

}  // namespace fileopen
