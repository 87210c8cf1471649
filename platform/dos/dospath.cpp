/*
 * Resolves DOS paths to directories and entries on the drives, and finds the place of a host path
 * on them. A path string is cut into parts, startOf picks the drive and a starting directory, and
 * walkDirectories follows the components through the cached listings, gathering host and DOS names
 * side by side. resolveEntry holds the last component back, so that a name that does not exist yet
 * still resolves to its parent. Failures travel in the results as DOS error codes, 0 meaning
 * success, and are not reported from here.
 */
#include "platform/dos/dospath.h"

#include <utility>

#include "fileopen/cp437.h"
#include "platform/ascii.h"
#include "platform/dos/dosupper.h"
#include "platform/dos/hosterrors.h"
#include "platform/dos/openbeneath.h"
#include "platform/dos/shortnames.h"

namespace fileopen {

namespace {

// Walks `components` over DOS names, starting from `path` on `drive`.
int walkDirectories(DosFileSystem& fileSystem, const Drive& drive, DirectoryPath& path,
                    const std::vector<std::string>& components) {
    // `path` is changed in place, so after an error it stands part of the way along; both callers
    // then drop it.
    for (const std::string& component : components) {
        if (component == ".") {
            continue;
        }
        if (component == "..") {
            // At the root ".." is no error and stays there: "C:\..\DOS" is C:\DOS. Elsewhere it
            // drops the last name walked, without asking the host.
            if (!path.empty()) {
                path.pop_back();
            }
            continue;
        }
        DirectoryRead read = fileSystem.cache.get(drive.tree, relativeHostPath(path));
        if (read.error != 0) {
            return read.error;
        }
        const HostEntry* entry = read.directory->findDosName(comparableName(component));
        if (entry == nullptr || !entry->isDirectory()) {
            return dosError::pathNotFound;
        }
        // The host name is copied, since this turn's hold on the listing ends with `read`.
        path.push_back(
            {std::string(read.directory->hostName(*entry)), HostDirectory::dosName(*entry)});
    }
    return 0;
}

struct StartingPoint {
    int error = 0;
    Drive* drive = nullptr;
    DirectoryPath path;
};

StartingPoint startOf(DosFileSystem& fileSystem, const DosPathParts& parts) {
    const char letter = parts.drive != 0 ? parts.drive : fileSystem.currentDrive;
    Drive* drive = fileSystem.findDrive(letter);
    if (drive == nullptr) {
        return {unmappedDriveError(fileSystem, letter), nullptr, {}};
    }
    // The current directory is copied, so walking on from it does not move the drive's own.
    // "D:UTIL" starts from D's current directory even while C is the current drive.
    return {0, drive, parts.fromRoot ? DirectoryPath{} : drive->current};
}

}  // namespace

DosPathParts splitDosPath(std::string_view path) {
    DosPathParts parts;
    // Only a letter before the colon counts as a drive. "C:" leaves an empty rest: no components
    // and both separator flags false.
    if (path.size() >= 2 && path[1] == ':' && isLetter(path[0])) {
        parts.drive = upperCase(path[0]);
        path.remove_prefix(2);
    }
    // A lone "\" sets both flags and gives no component. "c:\DOS\\UTIL\" gives drive C, both
    // flags, and the components DOS and UTIL.
    parts.fromRoot = !path.empty() && isDosSeparator(path.front());
    parts.endsWithSeparator = !path.empty() && isDosSeparator(path.back());
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = start;
        while (end < path.size() && !isDosSeparator(path[end])) {
            ++end;
        }
        if (end > start) {
            parts.components.emplace_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

int unmappedDriveError(DosFileSystem& fileSystem, char letter) {
    if (fileSystem.findDrive(letter) != nullptr) {
        return 0;
    }
    letter = upperCase(letter);
    return letter == 'A' || letter == 'B' ? dosError::diskNotReady : dosError::pathNotFound;
}

std::string hostPathOf(const Drive& drive, const DirectoryPath& path) {
    std::string hostPath = drive.tree.root;
    for (const PathComponent& component : path) {
        // A root of "/" already ends in the separator, so "home" below it gives "/home" and not
        // "//home".
        if (hostPath.empty() || hostPath.back() != '/') {
            hostPath += '/';
        }
        hostPath += component.hostName;
    }
    return hostPath;
}

std::string dosDirectoryText(const DirectoryPath& path) {
    std::string text;
    for (const PathComponent& component : path) {
        if (!text.empty()) {
            text += '\\';
        }
        text += component.dosName;
    }
    return text;
}

std::string dosPathText(char letter, const DirectoryPath& path) {
    return std::string{letter, ':', '\\'} + dosDirectoryText(path);
}

std::string comparableName(std::string_view component) {
    std::string name = toDosUpper(component);
    if (name != "." && name != "..") {
        // "README." becomes "README". One character is always kept, so a name made of dots does
        // not become empty.
        while (name.size() > 1 && name.back() == '.') {
            name.pop_back();
        }
    }
    return name;
}

bool isAcceptableNewName(std::string_view name) {
    return isValidShortName(toDosUpper(name));
}

std::string newHostName(std::string_view dosName) {
    const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    std::string name(dosName);
    for (char& c : name) {
        // Plain letters keep the case they were written in; a character above 0x7F is replaced
        // only when its upper case is below 0x80.
        if (!ascii(c) && ascii(toDosUpper(c))) {
            c = toDosUpper(c);
        }
    }
    return cp437ToUtf8(name);
}

DirectoryLocation resolveDirectory(DosFileSystem& fileSystem, std::string_view path) {
    const DosPathParts parts = splitDosPath(path);
    StartingPoint start = startOf(fileSystem, parts);
    if (start.error != 0) {
        return {start.error, 0, {}};
    }
    // An empty path names nothing, while "C:" names the current directory of C and "\" the root.
    // All three have no components, so the drive and the root flag tell them apart.
    if (parts.drive == 0 && !parts.fromRoot && parts.components.empty()) {
        return {dosError::pathNotFound, 0, {}};
    }
    const int error = walkDirectories(fileSystem, *start.drive, start.path, parts.components);
    if (error != 0) {
        return {error, 0, {}};
    }
    return {0, start.drive->letter, std::move(start.path)};
}

// The entry a path names in a private directory: the part before its last
// separator is the DOS path the directory was made under.
bool resolvePrivateEntry(DosFileSystem& fileSystem, std::string_view path,
                         EntryLocation& location) {
    // This works on the text as written: no "." or ".." is resolved and no listing is read. A bare
    // name or one ending in a separator is left to the ordinary walk.
    const std::size_t cut = path.find_last_of("\\/");
    if (cut == std::string_view::npos || cut + 1 == path.size()) {
        return false;
    }
    PrivateDirectory* directory = fileSystem.findPrivateDirectory(path.substr(0, cut));
    if (directory == nullptr) {
        return false;
    }
    location.privateDirectory = directory;
    location.drive = directory->drive;
    location.name = std::string(path.substr(cut + 1));
    return true;
}

EntryLocation resolveEntry(DosFileSystem& fileSystem, std::string_view path) {
    EntryLocation location;
    // Private directories come first, since no listing shows them and the walk could not find
    // them. The result then has error 0 but a null tree, listing and entry, so callers must test
    // privateDirectory before using those.
    if (resolvePrivateEntry(fileSystem, path, location)) {
        return location;
    }
    DosPathParts parts = splitDosPath(path);
    // "C:", "\" and "DOS\" have no last component to look up. This is tested before the drive, so
    // they give 64 even on a letter that is not mapped.
    if (parts.components.empty() || parts.endsWithSeparator) {
        location.error = dosError::badFileName;
        return location;
    }
    StartingPoint start = startOf(fileSystem, parts);
    if (start.error != 0) {
        location.error = start.error;
        return location;
    }
    // The last component is taken off before the walk, which therefore covers the parent alone;
    // for "DOS\A.TXT" it walks DOS.
    location.name = std::move(parts.components.back());
    parts.components.pop_back();
    if (location.name == "." || location.name == "..") {
        location.error = dosError::accessDenied;  // names a directory
        return location;
    }
    location.error = walkDirectories(fileSystem, *start.drive, start.path, parts.components);
    if (location.error != 0) {
        return location;
    }
    location.drive = start.drive->letter;
    location.tree = &start.drive->tree;
    location.relativeParent = relativeHostPath(start.path);
    location.parent = std::move(start.path);
    // The walk reads the listings above the parent, not the parent's own, so that one is got here.
    // A null entry with error 0 means that the parent exists and holds no such name.
    DirectoryRead read = fileSystem.cache.get(*location.tree, location.relativeParent);
    if (read.error != 0) {
        location.error = read.error;
        return location;
    }
    location.listing = std::move(read.directory);
    location.entry = location.listing->findDosName(comparableName(location.name));
    return location;
}

std::optional<std::string> hostPathOfEntry(DosFileSystem& fileSystem, std::string_view path) {
    // Trying the path as a directory first answers "C:\", "DOS\" and "..", which resolveEntry
    // refuses. Whatever the failure, the path is then tried as an entry.
    DirectoryLocation directory = resolveDirectory(fileSystem, path);
    if (directory.error == 0) {
        return hostPathOf(*fileSystem.findDrive(directory.drive), directory.path);
    }
    EntryLocation location = resolveEntry(fileSystem, path);
    if (location.error != 0 || location.privateDirectory != nullptr) {
        return std::nullopt;  // a private directory is no part of the drives
    }
    if (location.entry == nullptr && !isAcceptableNewName(location.name)) {
        return std::nullopt;  // no file of that name can exist here
    }
    // The listing was just got, so it tells where a link leads now (a kept
    // listing's links are walked again at each use).
    if (location.entry != nullptr && location.entry->leadsOut()) {
        return std::nullopt;  // the link's target lies outside the drive
    }
    std::string hostPath = hostPathOf(*fileSystem.findDrive(location.drive), location.parent);
    if (hostPath.back() != '/') {
        hostPath += '/';
    }
    hostPath += location.entry != nullptr ? std::string(location.listing->hostName(*location.entry))
                                          : newHostName(location.name);
    return hostPath;
}

std::optional<HostPlace> placeOfHostPath(DosFileSystem& fileSystem, const std::string& hostPath) {
    if (hostPath.empty() || hostPath.front() != '/') {
        return std::nullopt;
    }
    // The drive whose root lies deepest holds the path.
    Drive* best = nullptr;
    // The fewest names left over mean the deepest root. With roots /home/u and /home/u/dos, the
    // path /home/u/dos/games leaves two names and one, so the second drive wins; on a tie the
    // earlier drive stays.
    std::vector<std::string> below;
    for (Drive& drive : fileSystem.drives) {
        std::optional<std::vector<std::string>> rest = belowRoot(drive.tree, hostPath);
        if (rest && (best == nullptr || rest->size() < below.size())) {
            best = &drive;
            below = std::move(*rest);
        }
    }
    if (best == nullptr) {
        return std::nullopt;
    }
    HostPlace place{best->letter, {}};
    // Cleared at the first name that is not found, after which no deeper listing is asked for. A
    // path that does not exist below a drive's root thus still gets a place.
    bool listed = true;
    for (const std::string& name : below) {
        const HostEntry* entry = nullptr;
        DirectoryRead read;
        if (listed) {
            read = fileSystem.cache.get(best->tree, relativeHostPath(place.path));
            entry = read.error == 0 ? read.directory->findHostName(name) : nullptr;
        }
        // Below a part that cannot be listed, names are given the form they would
        // have on their own.
        listed = entry != nullptr;
        place.path.push_back({name, entry != nullptr ? HostDirectory::dosName(*entry)
                                                     : assignShortNames({name})[0]});
    }
    return place;
}

}  // namespace fileopen
