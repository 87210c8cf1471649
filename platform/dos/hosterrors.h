// How host failures (errno values) translate into DOS error codes.
#pragma once

#include "platform/doserrors.h"

namespace fileopen {

// The code for a host failure on a file the operation names (a missing file is 53).
int dosCodeForFile(int hostErrno);
// The code for a host failure on a directory (a missing directory is 76).
int dosCodeForDirectory(int hostErrno);

}  // namespace fileopen
