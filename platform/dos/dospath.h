// DOS paths over the drives of the machine (dosfilesystem): taken apart, resolved
// to the directory or the entry they name, and written back; a host path's place on
// the drives. A path holds a drive letter, "\" or "/" separators, "." and "..", and
// components that name entries by their DOS names. It is resolved by walking its
// components over the directory listings, so that ".." never leaves the host
// directory of its drive, whatever links lie on the way.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dosfilesystem.h"
#include "platform/dos/hostdirectory.h"

namespace fileopen {

// A DOS path taken apart, nothing looked up yet.
struct DosPathParts {
    char drive = 0;                       // upper-case letter, 0 when the path names no drive
    bool fromRoot = false;                // begins with a separator
    std::vector<std::string> components;  // as written; repeated separators give none
    bool endsWithSeparator = false;
};
DosPathParts splitDosPath(std::string_view path);

// The failure for a letter no drive maps: A: and B: are drives without a medium
// (71), any other letter a missing drive (76); 0 when the letter is mapped.
int unmappedDriveError(DosFileSystem& fileSystem, char letter);

std::string hostPathOf(const Drive& drive, const DirectoryPath& path);
// "C:\DOS\UTIL", "C:\" at the root.
std::string dosPathText(char letter, const DirectoryPath& path);
// "DOS\UTIL", "" at the root.
std::string dosDirectoryText(const DirectoryPath& path);

struct DirectoryLocation {
    int error = 0;
    char drive = 0;
    DirectoryPath path;
};
// The directory a DOS path names; relative paths start from the current directory
// of their drive. A component that is missing or names a file is 76.
DirectoryLocation resolveDirectory(DosFileSystem& fileSystem, std::string_view path);

struct EntryLocation {
    int error = 0;
    char drive = 0;
    DirectoryPath parent;
    const HostTree* tree = nullptr;          // of the drive
    std::string relativeParent;              // `parent` in the drive's tree
    std::string name;                        // the last component as written
    std::shared_ptr<HostDirectory> listing;  // of the parent
    const HostEntry* entry = nullptr;        // the entry `name` names, if any
    // Set instead of all the above but `drive` and `name` when the parent is a
    // private directory: `name` then names the entry as it names a new file
    // (newHostName).
    PrivateDirectory* privateDirectory = nullptr;
};
// The parent directory of the last component and the entry that component names
// (nullptr when there is none). Fails when the parent does not resolve (76), or
// when the path has no last component (64).
EntryLocation resolveEntry(DosFileSystem& fileSystem, std::string_view path);

// The host path of the entry a DOS path names, or of the new file it would create.
std::optional<std::string> hostPathOfEntry(DosFileSystem& fileSystem, std::string_view path);

// A component as it is compared with DOS names: upper case, trailing dots dropped.
std::string comparableName(std::string_view component);
// True when `name` can be the host name of a new entry: its upper-case form is a
// valid DOS name, so it holds no wildcard.
bool isAcceptableNewName(std::string_view name);
// The host name of a new entry made under a DOS name (code page 437): that name in
// UTF-8, as host names are read, so that the entry lists under the name it was
// made under. A letter that DOS upper-cases to a plain one (\x85, "a" with grave,
// to A) is made that letter, since the host letter with its accent would list
// with a numeric tail.
std::string newHostName(std::string_view dosName);

struct HostPlace {
    char drive = 0;
    DirectoryPath path;
};
// The drive that holds a host path most closely (longest match) and the rest of
// the path in DOS names; nullopt when no drive holds it.
std::optional<HostPlace> placeOfHostPath(DosFileSystem& fileSystem, const std::string& hostPath);

}  // namespace fileopen
