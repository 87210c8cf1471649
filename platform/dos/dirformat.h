// The text of a DIR listing in the classic format: the header, one line per entry
// and the summary, each line ending in CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dosfilesystem.h"
#include "platform/dos/hostdirectory.h"

namespace fileopen {

constexpr std::string_view lineEnd = "\r\n";

// Local times over a span of host time, worked out without the C library's
// conversion, which takes one lock for every call in the process: the UTC offsets
// in force over the span are learnt from the library once, and each time is its
// UTC time plus the offset. Once it covers a span, many threads may read it.
class LocalTimes {
  public:
    // Learns the offsets over [first, last], where that takes at most `budget`
    // conversions by the library; false when it cannot, or when the library's
    // local times are not UTC plus an offset (a zone with leap seconds), so that
    // the library is to be asked for each time instead.
    bool cover(std::time_t first, std::time_t last, std::size_t budget);
    // The local time of a time within the span covered.
    std::tm of(std::time_t time) const;

  private:
    struct Offset {
        std::time_t from = 0;  // in force from this time on
        long seconds = 0;      // east of UTC
    };
    std::vector<Offset> offsets_;
    std::time_t first_ = 0;
    std::time_t last_ = -1;
};

// Date and time as "MM-DD-YY  hh:mma" in local time; one conversion per minute of
// host time, since the entries of a directory often share it. Through `local`
// where given (a span it covers), else the C library's conversion.
class TimeText {
  public:
    explicit TimeText(const LocalTimes* local = nullptr) : local_(local) {}
    const std::string& of(std::time_t time);

  private:
    const LocalTimes* local_;
    std::time_t minute_ = 0;
    std::string text_;
};

// The blank line, volume label and serial number, and the directory listed.
void appendHeader(std::string& out, const Drive& drive, const DirectoryPath& path);
// An entry: name and extension fields, "<DIR>" or the size, date and time.
void appendEntryLine(std::string& out, const HostEntry& entry, const EntryStatus& status,
                     TimeText& times);
// The length of the line appendEntryLine makes, CR LF included.
std::size_t entryLineLength(const HostEntry& entry, const EntryStatus& status);
// The line of "." or "..", a directory changed at `modified`.
void appendDotLine(std::string& out, std::string_view name, std::time_t modified, TimeText& times);
// How many entries the listing holds with their bytes, and the bytes free.
void appendSummary(std::string& out, std::size_t count, std::uint64_t bytes, std::uint64_t free);

}  // namespace fileopen
