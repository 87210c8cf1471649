// The drive table: which DOS drive letter shows which host directory.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fileopen/api.h"
#include "fileopen/errors.h"

namespace fileopen {

struct DriveMapping {
    char letter;                // 'A'..'Z'
    std::string hostDirectory;  // absolute host path
};

using DriveTable = std::vector<DriveMapping>;  // in letter order

// Parses "C=/;D=/home/ann;E=/mnt/usb". Throws DriveTableError for a malformed
// entry, a relative path or a duplicate letter.
FILEOPEN_API DriveTable parseDriveTable(std::string_view value);

// Without DOSDRIVES: C: is "/", D: is home when it is set, absolute, a directory
// and not "/".
FILEOPEN_API DriveTable defaultDriveTable(const std::optional<std::string>& home);

}  // namespace fileopen
