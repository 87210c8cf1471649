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

// Parses "C=/;D=/home/ann;E=/mnt/usb". A directory "~" or "~/..." stands for the
// home directory `home` and what lies below it ("D=~/docs"). Throws
// DriveTableError for a malformed entry, a relative path, a duplicate letter, a
// "~" without an absolute home directory, or "~user".
FILEOPEN_API DriveTable parseDriveTable(std::string_view value,
                                        const std::optional<std::string>& home);
// The same with the home directory from HOME ("" counts as unset).
FILEOPEN_API DriveTable parseDriveTable(std::string_view value);

// Without DOSDRIVES: C: is "/", D: is home when it is set, absolute, a directory
// and not "/".
FILEOPEN_API DriveTable defaultDriveTable(const std::optional<std::string>& home);

}  // namespace fileopen
