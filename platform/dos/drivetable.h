// The drive table as the library checks it when a caller gives one in code (the
// public reading of DOSDRIVES and the defaults, include/fileopen/drivetable.h, are
// made in drivetable.cpp too).
#pragma once

#include "fileopen/drivetable.h"

namespace fileopen {

// The table in letter order. Throws DriveTableError, naming the drive, unless it
// holds letters A to Z, each once, with absolute host directories.
DriveTable checkedDriveTable(DriveTable table);

}  // namespace fileopen
