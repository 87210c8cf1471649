#include "platform/dos/dirformat.h"

#include <cstdio>

#include "platform/dos/dospath.h"

namespace fileopen {

namespace {

// The digits in groups of three with commas between them: 1,234,567.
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

// Date and time as "MM-DD-YY  hh:mma" in local time.
std::string dateAndTime(std::time_t time) {
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) {
        return "00-00-00  12:00a";
    }
    const int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    // The year's last two digits, also for years before 1900 (tm_year < 0).
    const int year = ((local.tm_year + 1900) % 100 + 100) % 100;
    std::string text = "MM-DD-YY  hh:mmx";
    const auto twoDigits = [&text](std::size_t at, int value) {
        text[at] = static_cast<char>('0' + value / 10);
        text[at + 1] = static_cast<char>('0' + value % 10);
    };
    twoDigits(0, local.tm_mon + 1);
    twoDigits(3, local.tm_mday);
    twoDigits(6, year);
    twoDigits(10, hour);
    if (hour < 10) {
        text[10] = ' ';
    }
    twoDigits(13, local.tm_min);
    text[15] = local.tm_hour < 12 ? 'a' : 'p';
    return text;
}

// A stable serial number for a drive, from its letter and host directory.
std::string volumeSerial(const Drive& drive) {
    std::uint32_t hash = 2166136261U;
    const auto mix = [&hash](char c) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619U;
    };
    mix(drive.letter);
    for (char c : drive.tree.root) {
        mix(c);
    }
    char text[16];
    std::snprintf(text, sizeof text, "%04X-%04X", static_cast<unsigned>(hash >> 16),
                  static_cast<unsigned>(hash & 0xFFFFU));
    return text;
}

void appendSummaryLine(std::string& out, std::string line) {
    if (line.empty() || line.front() != ' ') {
        line.insert(line.begin(), ' ');
    }
    out.append(line).append(lineEnd);
}

// The columns between the extension and the date of a directory's line.
constexpr std::string_view directoryColumn = " <DIR>        ";
constexpr std::size_t sizeWidth = 14;

// The name and extension fields, 8 and 3 columns, a blank between them.
void appendNameFields(std::string& out, std::string_view name, std::string_view extension) {
    appendPadded(out, name, 8);
    out += ' ';
    appendPadded(out, extension, 3);
}

void appendTimeAndLineEnd(std::string& out, std::time_t modified, TimeText& times) {
    out += ' ';
    out.append(times.of(modified));
    out.append(lineEnd);
}

}  // namespace

const std::string& TimeText::of(std::time_t time) {
    // Rounded down, so that the seconds before 1970 fall in their own minute.
    const std::time_t minute = time >= 0 ? time / 60 : (time - 59) / 60;
    if (minute != minute_ || text_.empty()) {
        minute_ = minute;
        text_ = dateAndTime(time);
    }
    return text_;
}

void appendHeader(std::string& out, const Drive& drive, const DirectoryPath& path) {
    out.append(lineEnd);
    out.append(" Volume in drive ").append(1, drive.letter).append(" has no label").append(lineEnd);
    out.append(" Volume Serial Number is ").append(volumeSerial(drive)).append(lineEnd);
    out.append(" Directory of ").append(dosPathText(drive.letter, path)).append(lineEnd);
    out.append(lineEnd);
}

void appendEntryLine(std::string& out, const HostEntry& entry, const EntryStatus& status,
                     TimeText& times) {
    appendNameFields(out, std::string_view(entry.dos.data(), 8),
                     std::string_view(entry.dos.data() + 8, 3));
    if (entry.isDirectory()) {
        out.append(directoryColumn);
    } else {
        appendRightAligned(out, withThousands(static_cast<std::uint64_t>(status.size)), sizeWidth);
    }
    appendTimeAndLineEnd(out, status.modified, times);
}

void appendDotLine(std::string& out, std::string_view name, std::time_t modified, TimeText& times) {
    appendNameFields(out, name, "");
    out.append(directoryColumn);
    appendTimeAndLineEnd(out, modified, times);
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

}  // namespace fileopen
