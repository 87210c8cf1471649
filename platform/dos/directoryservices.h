// The directory services on DOS paths: changing a drive's current directory,
// making and removing directories (fileservices does the same for files). Each
// returns a DOS error code, 0 for success.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "platform/dos/dospath.h"

namespace fileopen {

// Sets the current directory of the drive the path names; the current drive stays.
// 75 when the directory cannot be read, 76 for any other refusal (71 for an
// unmapped A: or B:).
int changeDirectory(DosFileSystem& fileSystem, std::string_view path);

// Makes a new directory that only this user can use (mode 0700) and binds it to
// the path as given (see PrivateDirectory): no listing shows it, and the path
// reaches it as long as it lives. Exclusive: an existing entry of that name is 75,
// and so is a directory to make it in where others may replace entries (see
// othersMayReplaceEntries). The host name is the last component as given, in
// UTF-8 (newHostName).
int makePrivateDirectory(DosFileSystem& fileSystem, std::string_view path);

// Whether users other than the owner may rename or remove the directory's entries:
// group or others may write to it, and it has no sticky bit.
bool othersMayReplaceEntries(const struct stat& directory);

// Opens the directory `name` that mkdir has just made in `parentFd` into
// `directory`, and makes sure it is still the one made: a directory, not a link,
// owned by this user, with no rights for group or others (then mode 0700). 75
// when something else stands there (it stays as it is); the host's code when it
// cannot be opened (the directory is removed again).
int openMadeDirectory(int parentFd, const std::string& name, HostFd& directory);

// Removes an empty directory; a drive's root or current directory is refused (75).
// A private directory goes with the files in it, also when it is a drive's current
// directory.
int removeDirectory(DosFileSystem& fileSystem, std::string_view path);

// Removes a private directory with its files, and forgets it.
int discardPrivateDirectory(DosFileSystem& fileSystem, PrivateDirectory& directory);

}  // namespace fileopen
