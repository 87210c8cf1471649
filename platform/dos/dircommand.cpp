#include "platform/dos/dircommand.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/dos/dosfiles.h"
#include "platform/dos/hosterrors.h"
#include "platform/dos/masks.h"
#include "platform/dos/shortnames.h"

namespace fileopen {

namespace {

constexpr std::string_view lineEnd = "\r\n";

// Which entries the /A switch lets through: -1 those without the attribute,
// 1 those with it, 0 both.
struct AttributeFilter {
    bool withHidden = false;  // without /A hidden entries are left out
    int directory = 0;
    int hidden = 0;
};

struct SortKey {
    char field = 'N';  // N name, E extension, S size, D date and time, G directories first
    bool descending = false;
};

struct DirOptions {
    AttributeFilter filter;
    std::vector<SortKey> order;  // empty: the order of the host names
    bool bare = false;
    std::string path;
    std::string message;  // why the arguments cannot be used
};

struct ListingTarget {
    std::string message;
    Drive* drive = nullptr;
    DirectoryPath path;
    std::string mask;
};

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool parseAttributes(std::string_view text, AttributeFilter& filter) {
    filter.withHidden = true;
    bool negate = false;
    for (char c : text) {
        c = upper(c);
        if (c == '-') {
            negate = true;
            continue;
        }
        if (c != 'D' && c != 'H') {
            return false;
        }
        (c == 'D' ? filter.directory : filter.hidden) = negate ? -1 : 1;
        negate = false;
    }
    return !negate;
}

bool parseOrder(std::string_view text, std::vector<SortKey>& order) {
    if (text.empty()) {
        text = "GN";
    }
    bool descending = false;
    for (char c : text) {
        c = upper(c);
        if (c == '-') {
            descending = true;
            continue;
        }
        if (std::string_view("NESDG").find(c) == std::string_view::npos) {
            return false;
        }
        order.push_back({c, descending});
        descending = false;
    }
    return !descending;
}

// One switch, the text after its "/".
bool parseSwitch(std::string_view text, DirOptions& options) {
    if (text.empty()) {
        return false;
    }
    const char letter = upper(text.front());
    std::string_view rest = text.substr(1);
    if (!rest.empty() && rest.front() == ':') {
        rest.remove_prefix(1);
    }
    switch (letter) {
        case 'A':
            return parseAttributes(rest, options.filter);
        case 'O':
            options.order.clear();
            return parseOrder(rest, options.order);
        case 'B':
            options.bare = true;
            return rest.empty();
        default:
            return false;
    }
}

// Blanks separate the arguments; "/" begins a switch, also right after a path.
void parseArgument(std::string_view token, DirOptions& options) {
    std::size_t slash = token.find('/');
    const std::string_view path = token.substr(0, slash);
    if (!path.empty()) {
        if (!options.path.empty()) {
            options.message = "Too many parameters - " + std::string(path);
            return;
        }
        options.path = path;
    }
    while (slash != std::string_view::npos && options.message.empty()) {
        const std::size_t next = token.find('/', slash + 1);
        const std::string_view text = token.substr(slash + 1, next - slash - 1);
        if (!parseSwitch(text, options)) {
            options.message = "Invalid switch - /" + std::string(text);
        }
        slash = next;
    }
}

DirOptions parseDirArguments(std::string_view arguments) {
    DirOptions options;
    std::size_t start = 0;
    while (start < arguments.size() && options.message.empty()) {
        while (start < arguments.size() && isBlank(arguments[start])) {
            ++start;
        }
        std::size_t end = start;
        while (end < arguments.size() && !isBlank(arguments[end])) {
            ++end;
        }
        if (end > start) {
            parseArgument(arguments.substr(start, end - start), options);
        }
        start = end;
    }
    return options;
}

std::string messageFor(int error) {
    if (error == dosError::accessDenied) {
        return "Access denied";
    }
    return "Path not found";
}

// The directory a DIR argument lists and the mask it applies: a path that names a
// directory lists all of it, else the last component is the mask.
ListingTarget targetOf(DosFileSystem& fileSystem, const std::string& argument) {
    ListingTarget target;
    const DosPathParts parts = splitDosPath(argument);
    const char letter = parts.drive != 0 ? parts.drive : fileSystem.currentDrive;
    target.drive = fileSystem.findDrive(letter);
    if (target.drive == nullptr) {
        target.message = "Invalid drive specification";
        return target;
    }
    target.mask = "*.*";
    if (argument.empty()) {
        target.path = target.drive->current;
        return target;
    }
    const bool namesDirectory = parts.components.empty() || parts.endsWithSeparator ||
                                parts.components.back() == "." || parts.components.back() == "..";
    const bool wildcards = !parts.components.empty() &&
                           parts.components.back().find_first_of("*?") != std::string::npos;
    if (namesDirectory || !wildcards) {
        DirectoryLocation location = resolveDirectory(fileSystem, argument);
        if (location.error == 0) {
            target.path = std::move(location.path);
            return target;
        }
        if (namesDirectory) {
            target.message = messageFor(location.error);
            return target;
        }
    }
    // The mask is the last component; the rest names the directory.
    const std::size_t cut = argument.find_last_of("\\/:");
    const std::string parent = cut == std::string::npos ? "" : argument.substr(0, cut + 1);
    target.mask = cut == std::string::npos ? argument : argument.substr(cut + 1);
    if (parent.empty()) {
        target.path = target.drive->current;
        return target;
    }
    DirectoryLocation location = resolveDirectory(fileSystem, parent);
    if (location.error != 0) {
        target.message = messageFor(location.error);
        return target;
    }
    target.path = std::move(location.path);
    return target;
}

bool admits(const AttributeFilter& filter, const HostEntry& entry) {
    if (entry.hidden && !filter.withHidden) {
        return false;
    }
    const auto fits = [](int wanted, bool has) { return wanted == 0 || (wanted > 0) == has; };
    return fits(filter.directory, entry.isDirectory) && fits(filter.hidden, entry.hidden);
}

struct Listed {
    std::string nameKey;  // name field then extension field
    std::string extensionKey;
    const HostEntry* entry = nullptr;
};

int compareKey(const Listed& a, const Listed& b, char field) {
    const auto threeWay = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (field) {
        case 'E':
            return threeWay(a.extensionKey, b.extensionKey);
        case 'S':
            return threeWay(a.entry->size, b.entry->size);
        case 'D':
            return threeWay(a.entry->modified, b.entry->modified);
        case 'G':
            return threeWay(!a.entry->isDirectory, !b.entry->isDirectory);
        default:
            return threeWay(a.nameKey, b.nameKey);
    }
}

void sortListed(std::vector<Listed>& listed, const std::vector<SortKey>& order) {
    if (order.empty()) {
        return;
    }
    std::sort(listed.begin(), listed.end(), [&order](const Listed& a, const Listed& b) {
        for (const SortKey& key : order) {
            const int result = compareKey(a, b, key.field);
            if (result != 0) {
                return key.descending ? result > 0 : result < 0;
            }
        }
        return a.nameKey < b.nameKey;
    });
}

// The selected entries (given in name order) in the order the /O switch asks for.
std::vector<const HostEntry*> listingOrder(const HostDirectory& directory,
                                           const std::vector<std::size_t>& selected,
                                           const std::vector<SortKey>& order) {
    std::vector<const HostEntry*> entries;
    entries.reserve(selected.size());
    const bool byNameOnly = order.size() == 1 && order.front().field == 'N';
    if (order.empty() || byNameOnly) {
        for (const std::size_t i : selected) {
            entries.push_back(&directory.entries[i]);
        }
        if (order.empty()) {
            // Without /O: the order of the host names.
            std::sort(entries.begin(), entries.end());
        } else if (order.front().descending) {
            std::reverse(entries.begin(), entries.end());
        }
        return entries;
    }
    std::vector<Listed> listed;
    listed.reserve(selected.size());
    for (const std::size_t i : selected) {
        const HostEntry& entry = directory.entries[i];
        std::string name = nameField(entry.dosName);
        std::string extension = extensionField(entry.dosName);
        listed.push_back({name + extension, extension + name, &entry});
    }
    sortListed(listed, order);
    for (const Listed& item : listed) {
        entries.push_back(item.entry);
    }
    return entries;
}

std::string withThousands(std::uint64_t value) {
    std::string digits = std::to_string(value);
    std::string text;
    text.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += ',';
        }
        text += digits[i];
    }
    return text;
}

void appendRightAligned(std::string& line, std::string_view text, std::size_t width) {
    if (text.size() < width) {
        line.append(width - text.size(), ' ');
    }
    line.append(text);
}

void appendPadded(std::string& line, std::string_view text, std::size_t width) {
    line.append(text);
    if (text.size() < width) {
        line.append(width - text.size(), ' ');
    }
}

// Date and time as "MM-DD-YY  hh:mma"; one conversion per minute of host time,
// since the entries of a directory often share it.
class TimeText {
  public:
    const std::string& of(std::time_t time) {
        const std::time_t minute = time / 60;
        if (minute != minute_ || text_.empty()) {
            minute_ = minute;
            text_ = format(time);
        }
        return text_;
    }

  private:
    static std::string format(std::time_t time) {
        std::tm local{};
        if (localtime_r(&time, &local) == nullptr) {
            return "00-00-00  12:00a";
        }
        const int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
        if (local.tm_year < 0) {
            // Before 1900 the year field is negative; rare enough for the slow way.
            char text[32];
            std::snprintf(text, sizeof text, "%02d-%02d-%02d %3d:%02d%c", local.tm_mon + 1,
                          local.tm_mday, local.tm_year % 100, hour, local.tm_min,
                          local.tm_hour < 12 ? 'a' : 'p');
            return text;
        }
        std::string text = "MM-DD-YY  hh:mmx";
        const auto twoDigits = [&text](std::size_t at, int value) {
            text[at] = static_cast<char>('0' + value / 10);
            text[at + 1] = static_cast<char>('0' + value % 10);
        };
        twoDigits(0, local.tm_mon + 1);
        twoDigits(3, local.tm_mday);
        twoDigits(6, local.tm_year % 100);
        twoDigits(10, hour);
        if (hour < 10) {
            text[10] = ' ';
        }
        twoDigits(13, local.tm_min);
        text[15] = local.tm_hour < 12 ? 'a' : 'p';
        return text;
    }

    std::time_t minute_ = 0;
    std::string text_;
};

void appendEntryLine(std::string& out, std::string_view name, std::string_view extension,
                     const HostEntry* entry, bool isDirectory, std::time_t modified,
                     TimeText& times) {
    appendPadded(out, name, 8);
    out += ' ';
    appendPadded(out, extension, 3);
    if (isDirectory) {
        out.append(" <DIR>        ");
    } else {
        appendRightAligned(out, withThousands(static_cast<std::uint64_t>(entry->size)), 14);
    }
    out += ' ';
    out.append(times.of(modified));
    out.append(lineEnd);
}

std::time_t modifiedTime(const std::string& hostPath) {
    struct stat status {};
    return stat(hostPath.c_str(), &status) == 0 ? status.st_mtim.tv_sec : 0;
}

std::uint64_t bytesFree(const std::string& hostPath) {
    struct statvfs status {};
    if (statvfs(hostPath.c_str(), &status) != 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
}

// A stable serial number for a drive, from its letter and host directory.
std::string volumeSerial(const Drive& drive) {
    std::uint32_t hash = 2166136261U;
    const auto mix = [&hash](char c) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619U;
    };
    mix(drive.letter);
    for (char c : drive.hostRoot) {
        mix(c);
    }
    char text[16];
    std::snprintf(text, sizeof text, "%04X-%04X", static_cast<unsigned>(hash >> 16),
                  static_cast<unsigned>(hash & 0xFFFFU));
    return text;
}

void appendHeader(std::string& out, const Drive& drive, const DirectoryPath& path) {
    out.append(lineEnd);
    out.append(" Volume in drive ").append(1, drive.letter).append(" has no label").append(lineEnd);
    out.append(" Volume Serial Number is ").append(volumeSerial(drive)).append(lineEnd);
    out.append(" Directory of ").append(dosPathText(drive.letter, path)).append(lineEnd);
    out.append(lineEnd);
}

void appendSummaryLine(std::string& out, std::string line) {
    if (line.empty() || line.front() != ' ') {
        line.insert(line.begin(), ' ');
    }
    out.append(line).append(lineEnd);
}

void appendSummary(std::string& out, std::size_t count, std::uint64_t bytes, std::uint64_t free) {
    std::string files;
    appendRightAligned(files, withThousands(count), 9);
    files.append(" file(s)");
    appendRightAligned(files, withThousands(bytes), 15);
    files.append(" bytes");
    appendSummaryLine(out, files);
    std::string freeLine;
    appendRightAligned(freeLine, withThousands(free), 25);
    freeLine.append(" bytes free");
    appendSummaryLine(out, freeLine);
}

void writeListing(DosFileSystem& fileSystem, const ListingTarget& target, const DirOptions& options,
                  CommandOutput& result) {
    const Drive& drive = *target.drive;
    const std::string hostPath = hostPathOf(drive, target.path);
    DirectoryRead read = fileSystem.cache.get(hostPath);
    if (read.error != 0) {
        result.screen.append(messageFor(read.error)).append(lineEnd);
        return;
    }
    HostDirectory& directory = *read.directory;
    const DosMask mask = parseMask(target.mask);
    // Selected in name order, which is the listing's order for /ON.
    std::vector<std::size_t> selected;
    for (const std::uint32_t i : directory.byDosName) {
        const HostEntry& entry = directory.entries[i];
        if (admits(options.filter, entry) && matchesMask(mask, entry.dosName)) {
            selected.push_back(i);
        }
    }
    if (const int error = readEntryStatus(hostPath, directory, selected); error != 0) {
        result.screen.append(messageFor(error)).append(lineEnd);
        return;
    }
    const std::vector<const HostEntry*> listed = listingOrder(directory, selected, options.order);

    std::string& out = result.output;
    if (options.bare) {
        for (const HostEntry* entry : listed) {
            out.append(entry->dosName).append(lineEnd);
        }
        if (listed.empty()) {
            result.screen.append("File not found").append(lineEnd);
        }
        return;
    }
    const bool dots =
        !target.path.empty() && options.filter.directory >= 0 && options.filter.hidden <= 0;
    const bool dot = dots && matchesMask(mask, ".");
    const bool dotDot = dots && matchesMask(mask, "..");
    appendHeader(out, drive, target.path);
    if (listed.empty() && !dot && !dotDot) {
        result.screen.append("File not found").append(lineEnd);
        return;
    }
    TimeText times;
    if (dot) {
        appendEntryLine(out, ".       ", "   ", nullptr, true, modifiedTime(hostPath), times);
    }
    if (dotDot) {
        DirectoryPath parent = target.path;
        parent.pop_back();
        appendEntryLine(out, "..      ", "   ", nullptr, true,
                        modifiedTime(hostPathOf(drive, parent)), times);
    }
    std::uint64_t bytes = 0;
    for (const HostEntry* entry : listed) {
        const std::string_view name = entry->dosName;
        const std::size_t period = name.find('.');
        appendEntryLine(
            out, name.substr(0, period),
            period == std::string_view::npos ? std::string_view() : name.substr(period + 1), entry,
            entry->isDirectory, entry->modified, times);
        bytes += static_cast<std::uint64_t>(entry->size);
        passOnOutput(result, false);
    }
    appendSummary(out, listed.size() + (dot ? 1 : 0) + (dotDot ? 1 : 0), bytes,
                  bytesFree(hostPath));
}

}  // namespace

void passOnOutput(CommandOutput& result, bool all) {
    constexpr std::size_t block = std::size_t{64} * 1024;
    if (result.file < 0 || (!all && result.output.size() < block)) {
        return;
    }
    if (result.writeError == 0) {
        result.writeError = writeAll(result.file, result.output);
    }
    result.output.clear();
}

void listDirectory(DosFileSystem& fileSystem, std::string_view arguments, CommandOutput& result) {
    const DirOptions options = parseDirArguments(arguments);
    if (!options.message.empty()) {
        result.screen.append(options.message).append(lineEnd);
        return;
    }
    const ListingTarget target = targetOf(fileSystem, options.path);
    if (!target.message.empty()) {
        result.screen.append(target.message).append(lineEnd);
        return;
    }
    writeListing(fileSystem, target, options, result);
}

}  // namespace fileopen
