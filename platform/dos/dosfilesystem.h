// The drives of the DOS machine, each a host directory under a letter with its own
// current directory, together with the current drive and the directory listings.
#pragma once

#include <string>
#include <vector>

#include "platform/dos/directorycache.h"

namespace fileopen {

struct PathComponent {
    std::string hostName;
    std::string dosName;
};

// A directory below a drive's root, one component per level ("" at the root).
using DirectoryPath = std::vector<PathComponent>;

struct Drive {
    char letter = 'C';
    std::string hostRoot;   // absolute host directory
    DirectoryPath current;  // the drive's current directory
};

// The drives of the machine, the current drive and the listings of what they hold.
struct DosFileSystem {
    std::vector<Drive> drives;  // in letter order
    char currentDrive = 'C';
    DirectoryCache cache;

    // The drive of this letter in either case, or nullptr.
    Drive* findDrive(char letter);
};

}  // namespace fileopen
