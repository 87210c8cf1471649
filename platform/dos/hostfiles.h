// Host files named by DOS paths: the existing file a path names, creating,
// deleting and writing. Every operation returns a DOS error code (0 for success).
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/dosfilesystem.h"

namespace fileopen {

struct ExistingFile {
    int error = 0;
    std::string hostPath;
};
// The host path of the existing file a DOS path names: 53 when there is none, 75
// when the path names a directory.
ExistingFile existingFile(DosFileSystem& fileSystem, std::string_view path);

struct HostFile {
    int error = 0;
    int fd = -1;
};
// Opens a DOS path for writing on the host: emptied, or appended to. A new file
// takes the last component as given for its host name.
HostFile createHostFile(DosFileSystem& fileSystem, std::string_view path, bool append);

// Deletes the files the path names (the last component may hold "*" and "?", which
// match no hidden file); 53 when none matches.
int deleteFiles(DosFileSystem& fileSystem, std::string_view path);

// Writes all of `data` to a host file descriptor.
int writeAll(int fd, std::string_view data);

}  // namespace fileopen
