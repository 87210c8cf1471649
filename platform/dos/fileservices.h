// The file services on DOS paths: opening the existing file a path names, creating
// and deleting files, and writing to what they opened (directoryservices does the
// same for directories; filetable keeps the files opened here under file numbers).
// Every operation gives a DOS error code (0 for success). Files are reached beneath
// their drive's tree; in a private directory they are opened without following links.
#pragma once

#include <string_view>

#include "platform/dos/dosfilesystem.h"

namespace fileopen {

struct HostFile {
    int error = 0;
    int fd = -1;  // the caller's to close
};

// Opens the existing file a DOS path names for reading: 53 when there is none, 75
// when the path names a directory or a link that leads out of the drive.
HostFile openExistingFile(DosFileSystem& fileSystem, std::string_view path);

// Opens a DOS path for writing on the host: emptied, or appended to. A new file
// takes the last component as given, in UTF-8, for its host name (newHostName),
// and lists under that name.
HostFile createHostFile(DosFileSystem& fileSystem, std::string_view path, bool append);

// Deletes the files the path names (the last component may hold "*" and "?", which
// match no hidden file); 53 when none matches.
int deleteFiles(DosFileSystem& fileSystem, std::string_view path);

// Writes all of `data` to a host file descriptor.
int writeAll(int fd, std::string_view data);

}  // namespace fileopen
