// The directory services on DOS paths: changing a drive's current directory,
// making and removing directories (fileservices does the same for files). Each
// returns a DOS error code, 0 for success.
#pragma once

#include <string_view>

#include "platform/dos/dospath.h"

namespace fileopen {

// Sets the current directory of the drive the path names; the current drive stays.
// 75 when the directory cannot be read, 76 for any other refusal (71 for an
// unmapped A: or B:).
int changeDirectory(DosFileSystem& fileSystem, std::string_view path);

// Makes a new directory that only this user can use (mode 0700) and binds it to
// the path as given (see PrivateDirectory): no listing shows it, and the path
// reaches it as long as it lives. Exclusive: an existing entry of that name is 75.
// The host name is the last component as given.
int makePrivateDirectory(DosFileSystem& fileSystem, std::string_view path);

// Removes an empty directory; a drive's root or current directory is refused (75).
// A private directory goes with the files in it, also when it is a drive's current
// directory.
int removeDirectory(DosFileSystem& fileSystem, std::string_view path);

// Removes a private directory with its files, and forgets it.
int discardPrivateDirectory(DosFileSystem& fileSystem, PrivateDirectory& directory);

}  // namespace fileopen
