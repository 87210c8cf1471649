#include "platform/dos/dirformat.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>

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

// Date and time as "MM-DD-YY  hh:mma" of a local time.
std::string dateAndTime(const std::tm& local) {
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

constexpr std::time_t secondsPerDay = 86400;

std::time_t floorDiv(std::time_t value, std::time_t by) {
    return value >= 0 ? value / by : -((-value + by - 1) / by);
}

// The calendar date and time of day of a count of seconds since 1970-01-01 00:00
// (a local time given as if it were UTC), in the proleptic Gregorian calendar.
std::tm civilTime(std::time_t seconds) {
    const std::time_t days = floorDiv(seconds, secondsPerDay);
    const std::time_t ofDay = seconds - days * secondsPerDay;
    // Days to year, month and day, counted in eras of 400 years from 0000-03-01.
    const std::time_t shifted = days + 719468;
    const std::time_t era = floorDiv(shifted, 146097);
    const std::time_t dayOfEra = shifted - era * 146097;
    const std::time_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::time_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::time_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    std::tm local{};
    local.tm_mday = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    local.tm_mon = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 2 : monthFromMarch - 10);
    local.tm_year = static_cast<int>(yearOfEra + era * 400 + (local.tm_mon <= 1 ? 1 : 0) - 1900);
    local.tm_hour = static_cast<int>(ofDay / 3600);
    local.tm_min = static_cast<int>(ofDay / 60 % 60);
    local.tm_sec = static_cast<int>(ofDay % 60);
    return local;
}

// The library's UTC offset at a time, when its local time is the UTC time plus
// that offset.
std::optional<long> offsetAt(std::time_t time) {
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) {
        return std::nullopt;
    }
    const std::tm worked = civilTime(time + local.tm_gmtoff);
    if (worked.tm_year != local.tm_year || worked.tm_mon != local.tm_mon ||
        worked.tm_mday != local.tm_mday || worked.tm_hour != local.tm_hour ||
        worked.tm_min != local.tm_min || worked.tm_sec != local.tm_sec) {
        return std::nullopt;
    }
    return local.tm_gmtoff;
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

// The first second in (low, high] whose offset is no longer `before`, where the
// offset at `low` is `before` and at `high` another; nullopt where the library
// cannot tell.
std::optional<std::time_t> changeBetween(std::time_t low, std::time_t high, long before) {
    while (high - low > 1) {
        const std::time_t middle = low + (high - low) / 2;
        const std::optional<long> there = offsetAt(middle);
        if (!there) {
            return std::nullopt;
        }
        (*there == before ? low : high) = middle;
    }
    return high;
}

}  // namespace

bool LocalTimes::cover(std::time_t first, std::time_t last, std::size_t budget) {
    if (first >= first_ && last <= last_) {
        return true;
    }
    // Times millions of years away (a file system may keep any 64-bit second) are
    // left to the library, so that no day count here can overflow.
    constexpr std::time_t farthest = std::time_t{1} << 50;
    if (first < -farthest || last > farthest) {
        return false;
    }
    first = std::min(first, last_ >= first_ ? first_ : first);
    last = std::max(last, last_ >= first_ ? last_ : last);
    // The offset is read at every day's start and at the end of the span; where
    // two readings differ, the moment it changed is searched for between them.
    // Zones change their offset at most once a day.
    const std::time_t start = floorDiv(first, secondsPerDay) * secondsPerDay;
    if (last - start > static_cast<std::time_t>(budget) * secondsPerDay) {
        return false;
    }
    std::vector<Offset> offsets;
    std::optional<long> before;
    std::time_t previous = start;
    for (std::time_t time = start;; time = std::min(time + secondsPerDay, last)) {
        const std::optional<long> offset = offsetAt(time);
        if (!offset) {
            return false;
        }
        if (!before) {
            offsets.push_back({start, *offset});
        } else if (*offset != *before) {
            const std::optional<std::time_t> change = changeBetween(previous, time, *before);
            if (!change) {
                return false;
            }
            offsets.push_back({*change, *offset});
        }
        before = offset;
        previous = time;
        if (time == last) {
            break;
        }
    }
    offsets_ = std::move(offsets);
    first_ = start;
    last_ = last;
    return true;
}

std::tm LocalTimes::of(std::time_t time) const {
    const auto after = std::upper_bound(
        offsets_.begin(), offsets_.end(), time,
        [](std::time_t value, const Offset& offset) { return value < offset.from; });
    const long offset = after == offsets_.begin() ? 0 : std::prev(after)->seconds;
    return civilTime(time + offset);
}

const std::string& TimeText::of(std::time_t time) {
    // Rounded down, so that the seconds before 1970 fall in their own minute.
    const std::time_t minute = time >= 0 ? time / 60 : (time - 59) / 60;
    if (minute != minute_ || text_.empty()) {
        minute_ = minute;
        std::tm local{};
        if (local_ != nullptr) {
            text_ = dateAndTime(local_->of(time));
        } else if (localtime_r(&time, &local) != nullptr) {
            text_ = dateAndTime(local);
        } else {
            text_ = "00-00-00  12:00a";
        }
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

std::size_t entryLineLength(const HostEntry& entry, const EntryStatus& status) {
    std::size_t sizeText = 1;  // digits with their commas
    if (!entry.isDirectory()) {
        std::size_t digits = 1;
        for (auto rest = static_cast<std::uint64_t>(status.size); rest >= 10; rest /= 10) {
            ++digits;
        }
        sizeText = digits + (digits - 1) / 3;
    }
    constexpr std::size_t nameFields = 8 + 1 + 3;
    constexpr std::size_t timeAndEnd = 1 + 16 + lineEnd.size();
    return nameFields + std::max(sizeText, sizeWidth) + timeAndEnd;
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
