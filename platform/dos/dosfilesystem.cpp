/*
 * Finds drives by letter and private directories by path, and tells the cache which listings to
 * keep whole. findPrivateDirectory compares exact text, so it first brings the path into the shape
 * boundPathForm gives; a stored boundPath has to be in that same shape to be found.
 */
#include "platform/dos/dosfilesystem.h"

#include <utility>
#include <vector>

#include "platform/ascii.h"
#include "platform/dos/dosupper.h"

namespace fileopen {

std::string relativeHostPath(const DirectoryPath& path) {
    // The root has no components and gives an empty string.
    std::string relative;
    for (const PathComponent& component : path) {
        relative = childOf(relative, component.hostName);
    }
    return relative;
}

std::string boundPathForm(std::string_view path) {
    std::string form;
    for (const char c : toDosUpper(path)) {
        if (!isDosSeparator(c)) {
            // A run of separators shrinks to a single backslash.
            form += c;
        } else if (form.empty() || form.back() != '\\') {
            form += '\\';
        }
    }
    // "c:\dos\" loses its last backslash, but "C:\" keeps it.
    const bool driveRoot = form.size() == 3 && form[1] == ':';
    if (form.size() > 1 && form.back() == '\\' && !driveRoot) {
        form.pop_back();
    }
    return form;
}

Drive* DosFileSystem::findDrive(char letter) {
    // Only the argument is raised to upper case, so drives must hold upper-case letters.
    letter = upperCase(letter);
    for (Drive& drive : drives) {
        if (drive.letter == letter) {
            return &drive;
        }
    }
    return nullptr;
}

PrivateDirectory* DosFileSystem::findPrivateDirectory(std::string_view path) {
    const std::string form = boundPathForm(path);
    for (const std::unique_ptr<PrivateDirectory>& directory : privateDirectories) {
        if (directory->boundPath == form) {
            return directory.get();
        }
    }
    return nullptr;
}

void DosFileSystem::keepCurrentListingsWhole() {
    std::vector<std::pair<HostTree, std::string>> places;
    places.reserve(drives.size());
    for (const Drive& drive : drives) {
        // The tree goes along with the path, since a relative path alone does not tell the drives'
        // trees apart.
        places.emplace_back(drive.tree, relativeHostPath(drive.current));
    }
    cache.keepWhole(places);
}

}  // namespace fileopen
