// The drive table from DOSDRIVES ("C=/;D=/home/ann"), from the defaults, or given
// in code and checked.
#include "platform/dos/drivetable.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "platform/ascii.h"

namespace fileopen {
namespace {

// Repeated slashes made one and a trailing slash removed ("/" stays "/").
std::string normalisedDirectory(std::string_view path) {
    std::string result;
    for (const char c : path) {
        if (c != '/' || result.empty() || result.back() != '/') {
            result += c;
        }
    }
    if (result.size() > 1 && result.back() == '/') {
        result.pop_back();
    }
    return result;
}

// The entry as the message shows it: quoted, control characters written as \xNN so
// that the message stays one line.
std::string quoted(std::string_view entry) {
    std::string text = "\"";
    for (const char c : entry) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            std::array<char, 5> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\x%02X", byte);
            text += escaped.data();
        } else {
            text += c;
        }
    }
    return text + "\"";
}

DriveMapping parseEntry(std::string_view entry) {
    const bool wellFormed =
        entry.size() >= 3 && entry[1] == '=' && entry[2] == '/' && isLetter(entry[0]);
    if (!wellFormed) {
        throw DriveTableError("DOSDRIVES: entry " + quoted(entry) +
                              " is not LETTER=ABSOLUTE_DIRECTORY");
    }
    return {upperCase(entry[0]), normalisedDirectory(entry.substr(2))};
}

bool isDirectory(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void sortByLetter(DriveTable& table) {
    std::sort(table.begin(), table.end(),
              [](const DriveMapping& a, const DriveMapping& b) { return a.letter < b.letter; });
}

}  // namespace

DriveTable parseDriveTable(std::string_view value) {
    DriveTable table;
    std::vector<std::string_view> seen(26);
    while (!value.empty()) {
        const std::size_t end = std::min(value.find(';'), value.size());
        const std::string_view entry = value.substr(0, end);
        value.remove_prefix(std::min(end + 1, value.size()));
        if (entry.empty()) {
            continue;
        }
        DriveMapping mapping = parseEntry(entry);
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
