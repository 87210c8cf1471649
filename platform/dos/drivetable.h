// The drive table as the library checks it when a caller gives one in code, and
// as messages name it (the public reading of DOSDRIVES and the defaults,
// include/fileopen/drivetable.h, are made in drivetable.cpp too).
#pragma once

#include <optional>
#include <string>

#include "fileopen/drivetable.h"

namespace fileopen {

// The table in letter order. Throws DriveTableError, naming the drive, unless it
// holds letters A to Z, each once, with absolute host directories.
DriveTable checkedDriveTable(DriveTable table);

// How a message names the drives, by where they came from: `source` is
// "DOSDRIVES" (with its value `dosdrives`, nothing when it is not set) or "drive
// table" for a table given in code.
struct DrivesInMessages {
    // "DOSDRIVES=VALUE" (as a terminal may be shown it), "the default drives
    // (DOSDRIVES is not set)" or "the drive table".
    std::string named;
    // Where a drive would be added: "DOSDRIVES" or "the drive table".
    std::string table;
};
DrivesInMessages drivesInMessages(const std::string& source,
                                  const std::optional<std::string>& dosdrives);

}  // namespace fileopen
