// The table of open files, addressed by small file numbers, that the file services
// (fileservices) open into: text files read by item and by line, written by text
// and by line (CR LF line ends), record files read as bytes at a position, all
// buffered in large blocks. Every operation returns a DOS error code (0 for
// success); the machine hands failures to the error trap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/dos/dosfilesystem.h"
#include "platform/dos/fileservices.h"

namespace fileopen {

// A text file open for reading, read ahead a block at a time: a small one first,
// so that a short file takes little memory, large ones once it is longer.
struct TextReader {
    int fd = -1;
    std::string buffer;     // bytes read ahead
    std::size_t used = 0;   // bytes of `buffer` already delivered
    bool hostEnd = false;   // the host file has nothing more
    bool longFile = false;  // a read has filled the buffer
};

// A text file open for writing; what is written waits in `pending` until a block
// is full or the file is closed.
struct TextWriter {
    int fd = -1;
    std::string pending;
    std::int64_t written = 0;  // everything written so far
};

// A file open for records, read as bytes at a position through a small window.
struct RecordReader {
    int fd = -1;
    std::string buffer;            // bytes read ahead
    std::int64_t bufferStart = 0;  // file position of buffer[0]
    std::int64_t position = 0;     // the next byte, from 0
    bool lastReadShort = false;    // the last read went past the end
};

using OpenFile = std::variant<TextReader, TextWriter, RecordReader>;

class FileTable {
  public:
    FileTable() = default;
    FileTable(const FileTable&) = delete;
    FileTable& operator=(const FileTable&) = delete;
    FileTable(FileTable&& other) noexcept;
    FileTable& operator=(FileTable&& other) noexcept;
    // Closes every file still open, writing out what is pending.
    ~FileTable();

    struct Opened {
        int error = 0;
        int number = 0;
    };
    Opened openForReading(DosFileSystem& fileSystem, std::string_view path);
    // Creates the file or empties it.
    Opened openForWriting(DosFileSystem& fileSystem, std::string_view path);
    Opened openForRecords(DosFileSystem& fileSystem, std::string_view path);

    struct Text {
        int error = 0;
        std::string text;
    };
    Text readItem(int number);
    Text readLine(int number);
    int writeText(int number, std::string_view text);
    int writeLine(int number, std::string_view text);

    struct EndTest {
        int error = 0;
        bool atEnd = true;
    };
    EndTest atEnd(int number);
    int seekTo(int number, std::int64_t position);
    Text readBytes(int number, int count);

    struct Length {
        int error = 0;
        std::int64_t length = 0;
    };
    Length fileLength(int number);
    // Writes out what is pending; a number that is not open is no failure.
    int closeFile(int number);

    // Fault injection for tests: from now on the files of this table may write only
    // this many more bytes to the host, as on a file system that is nearly full;
    // what goes beyond fails with 61 (disk full).
    void limitWrites(std::int64_t bytesLeft) { bytesLeft_ = bytesLeft; }

  private:
    // The open file of a number in the mode `File` stands for: 52 when the number
    // is not open, 54 when it is open in another mode.
    template <typename File>
    struct Lookup {
        int error = 0;
        File* file = nullptr;
    };
    template <typename File>
    Lookup<File> find(int number);

    // Takes a file the host has just opened (or the failure to open it) as `file`,
    // under the lowest free number.
    Opened add(const HostFile& opened, OpenFile file);
    Text readText(int number, std::string_view stops);
    int flush(TextWriter& file);
    void closeAll();

    std::map<int, OpenFile> files_;
    std::int64_t bytesLeft_ = -1;  // -1: no limit
};

}  // namespace fileopen
