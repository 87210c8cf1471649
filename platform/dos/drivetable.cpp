// The drive table from DOSDRIVES ("C=/;D=~/docs"), from the defaults, or given
// in code and checked.
#include "platform/dos/drivetable.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "platform/ascii.h"
#include "platform/utf8.h"

namespace fileopen {
namespace {

// Repeated slashes made one and a trailing slash removed ("/" stays "/").
std::string normalisedDirectory(std::string_view path) {
    std::string result;
    // A slash is copied unless the last character kept is one too, so "//a///b/" becomes "/a/b/"
    // here. The test for an empty result comes before back(), which needs at least one character.
    for (const char c : path) {
        if (c != '/' || result.empty() || result.back() != '/') {
            result += c;
        }
    }
    // At most one trailing slash can be left by now, so a single pop is enough: "/a/b/" ends as
    // "/a/b". The size test keeps the root from becoming an empty path.
    if (result.size() > 1 && result.back() == '/') {
        result.pop_back();
    }
    return result;
}

// Text of the value as the message shows it: quoted, control characters and bytes
// that are not UTF-8 shown as '?', so that the message stays one line and cannot
// send the terminal a control sequence.
std::string quoted(std::string_view text) {
    return "\"" + shownOnTerminal(text) + "\"";
}

// The directory of an entry: an absolute one, or "~" or "~/..." for the home
// directory and what lies below it.
std::string entryDirectory(std::string_view entry, const std::optional<std::string>& home) {
    // Relies on parseEntry having checked the entry first: with at least three characters,
    // substr(2) is not empty and front() is valid.
    const std::string_view directory = entry.substr(2);
    if (directory.front() != '~') {
        return normalisedDirectory(directory);
    }
    // The text between "~" and the first slash. "~/docs" has its slash at 1, so the length is 0;
    // "~bob/x" has it at 4, which gives "bob". For "~" alone find returns npos, and substr cuts
    // the huge length down to the nothing that is left.
    const std::string_view user = directory.substr(1, directory.find('/') - 1);
    if (!user.empty()) {
        throw DriveTableError("DOSDRIVES: entry " + quoted(entry) +
                              " names a home directory by user name (~" + shownOnTerminal(user) +
                              "), which is not supported (use ~ for your own, or write the "
                              "directory out in full)");
    }
    if (!home || home->empty() || home->front() != '/') {
        throw DriveTableError(
            "DOSDRIVES: entry " + quoted(entry) + " starts with ~, but HOME is " +
            (home ? "\"" + shownOnTerminal(*home) + "\", not an absolute directory" : "not set") +
            " (set HOME, or write the directory out in full)");
    }
    // Joining before normalising absorbs a trailing slash in the home directory: "/home/u/" with
    // "~/docs" gives "/home/u//docs", then "/home/u/docs". A bare "~" adds nothing and gives the
    // home directory itself.
    return normalisedDirectory(*home + std::string(directory.substr(1)));
}

DriveMapping parseEntry(std::string_view entry, const std::optional<std::string>& home) {
    // The length is tested first because the later tests index up to entry[2]. The shortest entry
    // that passes has three characters, such as "C=/" or "D=~".
    const bool wellFormed = entry.size() >= 3 && entry[1] == '=' &&
                            (entry[2] == '/' || entry[2] == '~') && isLetter(entry[0]);
    if (!wellFormed) {
        throw DriveTableError("DOSDRIVES: entry " + quoted(entry) +
                              " is not LETTER=ABSOLUTE_DIRECTORY");
    }
    return {upperCase(entry[0]), entryDirectory(entry, home)};
}

// stat follows symbolic links, so a link to a directory counts as one. A path that cannot be
// examined counts as no directory, without an error.
bool isDirectory(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Both callers reject repeated letters first, so the order is fully determined although std::sort
// does not keep equal elements in place.
void sortByLetter(DriveTable& table) {
    std::sort(table.begin(), table.end(),
              [](const DriveMapping& a, const DriveMapping& b) { return a.letter < b.letter; });
}

}  // namespace

DriveTable parseDriveTable(std::string_view value) {
    const char* home = std::getenv("HOME");
    // An empty HOME is passed on as nothing, so an entry with "~" is then reported as "not set"
    // rather than with an empty value.
    return parseDriveTable(
        value, home != nullptr && *home != '\0' ? std::optional<std::string>(home) : std::nullopt);
}

DriveTable parseDriveTable(std::string_view value, const std::optional<std::string>& home) {
    DriveTable table;
    // One slot for each letter, holding the entry that claimed it so that the message on a repeat
    // can quote it. The views point into the caller's text, which outlives this call; an empty
    // view means the letter is still free.
    std::vector<std::string_view> seen(26);
    while (!value.empty()) {
        // Without a further semicolon find returns npos and the minimum takes the rest. For
        // "C=/;D=~/docs" the first entry ends at 3 and four characters are dropped; the second
        // ends at 8, and the minimum below drops 8, not 9, since remove_prefix must not pass the
        // end.
        const std::size_t end = std::min(value.find(';'), value.size());
        const std::string_view entry = value.substr(0, end);
        value.remove_prefix(std::min(end + 1, value.size()));
        if (entry.empty()) {
            continue;
        }
        DriveMapping mapping = parseEntry(entry, home);
        // The letter is already upper case here, so "c=/x;C=/y" meets in the same slot and is
        // refused.
        std::string_view& earlier = seen[mapping.letter - 'A'];
        if (!earlier.empty()) {
            throw DriveTableError("DOSDRIVES: entry " + quoted(entry) + " maps drive " +
                                  mapping.letter + ": again (already " + quoted(earlier) + ")");
        }
        earlier = entry;
        table.push_back(std::move(mapping));
    }
    if (table.empty()) {
        throw DriveTableError("DOSDRIVES: no drive given (expected LETTER=ABSOLUTE_DIRECTORY;...)");
    }
    sortByLetter(table);
    return table;
}

DriveTable checkedDriveTable(DriveTable table) {
    std::array<bool, 26> seen{};
    for (const DriveMapping& mapping : table) {
        const std::string drive = std::string(1, mapping.letter) + ":";
        // Must come before the look-up in `seen`, since the letter minus 'A' is a valid index just
        // for A to Z.
        if (mapping.letter < 'A' || mapping.letter > 'Z') {
            throw DriveTableError("drive table: the letter of a drive is not one of A to Z");
        }
        if (mapping.hostDirectory.empty() || mapping.hostDirectory.front() != '/') {
            throw DriveTableError("drive table: drive " + drive +
                                  " has no absolute host directory");
        }
        if (seen[static_cast<std::size_t>(mapping.letter - 'A')]) {
            throw DriveTableError("drive table: drive " + drive + " is given twice");
        }
        seen[static_cast<std::size_t>(mapping.letter - 'A')] = true;
    }
    sortByLetter(table);
    return table;
}

DrivesInMessages drivesInMessages(const std::string& source,
                                  const std::optional<std::string>& dosdrives) {
    if (source != "DOSDRIVES") {
        return {"the " + source, "the " + source};
    }
    return {dosdrives ? "DOSDRIVES=" + shownOnTerminal(*dosdrives)
                      : "the default drives (DOSDRIVES is not set)",
            source};
}

// D is added when the home directory is absolute, exists and is not the root, which C already
// covers. Otherwise the table holds C alone and nothing is thrown, unlike an entry with "~" in
// parseDriveTable. The entries are made in letter order, so no sort is needed.
DriveTable defaultDriveTable(const std::optional<std::string>& home) {
    DriveTable table{{'C', "/"}};
    if (home && !home->empty() && home->front() == '/') {
        std::string directory = normalisedDirectory(*home);
        if (directory != "/" && isDirectory(directory)) {
            table.push_back({'D', std::move(directory)});
        }
    }
    return table;
}

}  // namespace fileopen
