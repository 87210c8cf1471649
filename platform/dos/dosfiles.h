// DOS file services: text files read by item and by line, written by text and by
// line (CR LF line ends), record files read as bytes at a position, all addressed
// by small file numbers, buffered in large blocks. Every operation returns a DOS
// error code (0 for success); the machine hands failures to the error trap.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/dos/dospath.h"

namespace fileopen {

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
    enum class Mode { reading, writing, records };
    struct OpenFile {
        int fd = -1;
        Mode mode = Mode::reading;
        std::string buffer;            // reading, records: bytes read ahead; writing: pending
        std::size_t used = 0;          // reading: bytes of `buffer` already delivered
        bool hostEnd = false;          // reading: the host file has nothing more
        std::int64_t written = 0;      // writing: everything written so far
        std::int64_t position = 0;     // records: the next byte, from 0
        std::int64_t bufferStart = 0;  // records: file position of buffer[0]
        bool lastReadShort = false;    // records
    };
    struct Lookup {
        int error = 0;
        OpenFile* file = nullptr;
    };

    Opened add(int fd, Mode mode);
    Opened openExisting(DosFileSystem& fileSystem, std::string_view path, Mode mode);
    Text readText(int number, std::string_view stops);
    Lookup find(int number, Mode mode);
    static int fill(OpenFile& file);
    int flush(OpenFile& file);
    static int startTextRead(OpenFile& file);
    static int readUntil(OpenFile& file, std::string_view stops, std::string& text, char& stop);
    static int consumeLineEnd(OpenFile& file, char stop);
    static int readRecordBytes(OpenFile& file, char* out, int count, int& delivered);
    void closeAll();

    std::map<int, OpenFile> files_;
    std::int64_t bytesLeft_ = -1;  // -1: no limit
};

struct HostFile {
    int error = 0;
    int fd = -1;
};
// Opens a DOS path for writing on the host: emptied, or appended to. A new file
// takes the last component as given for its host name.
HostFile createHostFile(DosFileSystem& fileSystem, std::string_view path, bool append);

// Deletes the files the path names (the last component may hold "*" and "?", which
// match no hidden file); 53 when none matches.
int deleteFiles(DosFileSystem& fileSystem, std::string_view path);

// Writes all of `data` to a host file descriptor.
int writeAll(int fd, std::string_view data);

}  // namespace fileopen
