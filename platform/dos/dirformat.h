// The text of a DIR listing in the classic format: the header, one line per entry
// and the summary, each line ending in CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "platform/dos/dosfilesystem.h"
#include "platform/dos/hostdirectory.h"

namespace fileopen {

constexpr std::string_view lineEnd = "\r\n";

// Date and time as "MM-DD-YY  hh:mma" in local time; one conversion per minute of
// host time, since the entries of a directory often share it.
class TimeText {
  public:
    const std::string& of(std::time_t time);

  private:
    std::time_t minute_ = 0;
    std::string text_;
};

// The blank line, volume label and serial number, and the directory listed.
void appendHeader(std::string& out, const Drive& drive, const DirectoryPath& path);
// An entry: name and extension fields, "<DIR>" or the size, date and time.
void appendEntryLine(std::string& out, const HostEntry& entry, const EntryStatus& status,
                     TimeText& times);
// The line of "." or "..", a directory changed at `modified`.
void appendDotLine(std::string& out, std::string_view name, std::time_t modified, TimeText& times);
// How many entries the listing holds with their bytes, and the bytes free.
void appendSummary(std::string& out, std::size_t count, std::uint64_t bytes, std::uint64_t free);

}  // namespace fileopen
