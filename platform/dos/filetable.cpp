#include "platform/dos/filetable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/dos/fileservices.h"
#include "platform/dos/hosterrors.h"

namespace fileopen {

namespace {

constexpr std::size_t blockSize = std::size_t{64} * 1024;
// The first read of a text file, enough for most that the dialog reads whole.
constexpr std::size_t firstBlockSize = std::size_t{8} * 1024;
// Record files are read a window at a time, so a small block keeps the cost of
// a drawing the same however long the file is.
constexpr std::size_t recordBlockSize = 4096;
// DOS programs address at most this many files at once.
constexpr int highestFileNumber = 255;

int descriptorOf(const OpenFile& file) {
    return std::visit([](const auto& open) { return open.fd; }, file);
}

// Reads the next block once everything read ahead is delivered.
int fill(TextReader& file) {
    if (file.used < file.buffer.size() || file.hostEnd) {
        return 0;
    }
    const std::size_t wanted = file.longFile ? blockSize : firstBlockSize;
    file.buffer.resize(wanted);
    file.used = 0;
    for (;;) {
        const ssize_t count = read(file.fd, file.buffer.data(), wanted);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            const int error = dosCodeForFile(errno);
            file.buffer.clear();
            return error;
        }
        file.buffer.resize(static_cast<std::size_t>(count));
        file.hostEnd = count == 0;
        file.longFile = file.longFile || static_cast<std::size_t>(count) == wanted;
        return 0;
    }
}

// Fails with 62 when a text read finds no character left.
int startTextRead(TextReader& file) {
    if (const int error = fill(file); error != 0) {
        return error;
    }
    return file.used == file.buffer.size() ? dosError::inputPastEnd : 0;
}

// Where the first character of `stops` lies in `text`, or text.size(): a search
// for each stop (memchr), each within what the ones before left.
std::size_t firstStop(std::string_view text, std::string_view stops) {
    std::size_t first = text.size();
    for (const char stop : stops) {
        const void* found = std::memchr(text.data(), stop, first);
        if (found != nullptr) {
            first = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        }
    }
    return first;
}

// Appends to `text` everything up to the first character of `stops` (left unread),
// or to the end of the file. `stop` is that character, or 0 at the end.
int readUntil(TextReader& file, std::string_view stops, std::string& text, char& stop) {
    for (;;) {
        if (const int error = fill(file); error != 0) {
            return error;
        }
        if (file.used == file.buffer.size()) {
            stop = 0;
            return 0;
        }
        const std::string_view rest = std::string_view(file.buffer).substr(file.used);
        const std::size_t found = firstStop(rest, stops);
        if (found != rest.size()) {
            text.append(rest.substr(0, found));
            file.used += found;
            stop = rest[found];
            return 0;
        }
        text.append(rest);
        file.used = file.buffer.size();
    }
}

// Consumes the character that ended a read: a comma, or a line end (CR LF, a CR or
// a LF alone).
int consumeLineEnd(TextReader& file, char stop) {
    if (stop == 0) {
        return 0;
    }
    ++file.used;
    if (stop != '\r') {
        return 0;
    }
    if (const int error = fill(file); error != 0) {
        return error;
    }
    if (file.used < file.buffer.size() && file.buffer[file.used] == '\n') {
        ++file.used;
    }
    return 0;
}

// Copies up to `count` bytes from the record file's position, reading the host file
// in blocks; `delivered` tells how many the file held.
int readRecordBytes(RecordReader& file, char* out, int count, int& delivered) {
    delivered = 0;
    while (delivered < count) {
        const std::int64_t wanted = file.position + delivered;
        const std::int64_t bufferEnd =
            file.bufferStart + static_cast<std::int64_t>(file.buffer.size());
        if (wanted >= file.bufferStart && wanted < bufferEnd) {
            const auto offset = static_cast<std::size_t>(wanted - file.bufferStart);
            const std::size_t take =
                std::min(file.buffer.size() - offset, static_cast<std::size_t>(count - delivered));
            std::copy_n(file.buffer.data() + offset, take, out + delivered);
            delivered += static_cast<int>(take);
            continue;
        }
        file.buffer.resize(recordBlockSize);
        ssize_t got = 0;
        do {
            got = pread(file.fd, file.buffer.data(), recordBlockSize, wanted);
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            const int error = dosCodeForFile(errno);
            file.buffer.clear();
            return error;
        }
        file.buffer.resize(static_cast<std::size_t>(got));
        file.bufferStart = wanted;
        if (got == 0) {
            return 0;
        }
    }
    return 0;
}

}  // namespace

FileTable::FileTable(FileTable&& other) noexcept
    : files_(std::move(other.files_)), bytesLeft_(other.bytesLeft_) {
    other.files_.clear();
}

FileTable& FileTable::operator=(FileTable&& other) noexcept {
    if (this != &other) {
        closeAll();
        files_ = std::move(other.files_);
        bytesLeft_ = other.bytesLeft_;
        other.files_.clear();
    }
    return *this;
}

FileTable::~FileTable() {
    closeAll();
}

void FileTable::closeAll() {
    // Nobody is left to hear of a failure here; what could be written is written.
    for (auto& [number, file] : files_) {
        if (auto* writer = std::get_if<TextWriter>(&file)) {
            flush(*writer);
        }
        close(descriptorOf(file));
    }
    files_.clear();
}

FileTable::Opened FileTable::add(const HostFile& opened, OpenFile file) {
    if (opened.error != 0) {
        return {opened.error, 0};
    }
    std::visit([&opened](auto& open) { open.fd = opened.fd; }, file);
    int number = 1;
    for (const auto& [used, open] : files_) {
        if (used != number) {
            break;
        }
        ++number;
    }
    if (number > highestFileNumber) {
        close(descriptorOf(file));
        return {dosError::tooManyFiles, 0};
    }
    files_.emplace(number, std::move(file));
    return {0, number};
}

template <typename File>
FileTable::Lookup<File> FileTable::find(int number) {
    auto found = files_.find(number);
    if (found == files_.end()) {
        return {dosError::badFileNumber, nullptr};
    }
    File* file = std::get_if<File>(&found->second);
    if (file == nullptr) {
        return {dosError::badFileMode, nullptr};
    }
    return {0, file};
}

FileTable::Opened FileTable::openForReading(DosFileSystem& fileSystem, std::string_view path) {
    return add(openExistingFile(fileSystem, path), TextReader{});
}

FileTable::Opened FileTable::openForWriting(DosFileSystem& fileSystem, std::string_view path) {
    return add(createHostFile(fileSystem, path, false), TextWriter{});
}

FileTable::Opened FileTable::openForRecords(DosFileSystem& fileSystem, std::string_view path) {
    return add(openExistingFile(fileSystem, path), RecordReader{});
}

int FileTable::flush(TextWriter& file) {
    std::string_view pending = file.pending;
    int limitError = 0;
    if (bytesLeft_ >= 0 && static_cast<std::int64_t>(pending.size()) > bytesLeft_) {
        pending = pending.substr(0, static_cast<std::size_t>(bytesLeft_));
        limitError = dosError::diskFull;
    }
    const int error = writeAll(file.fd, pending);
    if (bytesLeft_ >= 0) {
        bytesLeft_ -= static_cast<std::int64_t>(pending.size());
    }
    file.pending.clear();
    return error != 0 ? error : limitError;
}

// Reads up to the first character of `stops` or the line end, and consumes the
// stop together with a CR LF that follows.
FileTable::Text FileTable::readText(int number, std::string_view stops) {
    const Lookup<TextReader> lookup = find<TextReader>(number);
    if (lookup.error != 0) {
        return {lookup.error, {}};
    }
    TextReader& file = *lookup.file;
    if (const int error = startTextRead(file); error != 0) {
        return {error, {}};
    }
    std::string text;
    char stop = 0;
    if (const int error = readUntil(file, stops, text, stop); error != 0) {
        return {error, {}};
    }
    if (const int error = consumeLineEnd(file, stop); error != 0) {
        return {error, {}};
    }
    return {0, std::move(text)};
}

FileTable::Text FileTable::readItem(int number) {
    Text item = readText(number, "\r\n,");
    if (item.error != 0) {
        return item;
    }
    // The item is what lies between leading and trailing blanks.
    const std::size_t first = item.text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {0, {}};
    }
    return {0, item.text.substr(first, item.text.find_last_not_of(' ') - first + 1)};
}

FileTable::Text FileTable::readLine(int number) {
    return readText(number, "\r\n");
}

int FileTable::writeText(int number, std::string_view text) {
    const Lookup<TextWriter> lookup = find<TextWriter>(number);
    if (lookup.error != 0) {
        return lookup.error;
    }
    TextWriter& file = *lookup.file;
    file.pending.append(text);
    file.written += static_cast<std::int64_t>(text.size());
    return file.pending.size() >= blockSize ? flush(file) : 0;
}

int FileTable::writeLine(int number, std::string_view text) {
    const Lookup<TextWriter> lookup = find<TextWriter>(number);
    if (lookup.error != 0) {
        return lookup.error;
    }
    // As two writes, the text and the line end, each written out when the block is
    // full, with one look-up.
    TextWriter& file = *lookup.file;
    for (const std::string_view part : {text, std::string_view("\r\n")}) {
        file.pending.append(part);
        file.written += static_cast<std::int64_t>(part.size());
        if (file.pending.size() >= blockSize) {
            if (const int error = flush(file); error != 0) {
                return error;
            }
        }
    }
    return 0;
}

FileTable::EndTest FileTable::atEnd(int number) {
    auto found = files_.find(number);
    if (found == files_.end()) {
        return {dosError::badFileNumber, true};
    }
    OpenFile& file = found->second;
    if (const auto* records = std::get_if<RecordReader>(&file)) {
        return {0, records->lastReadShort};
    }
    if (auto* reader = std::get_if<TextReader>(&file)) {
        if (const int error = fill(*reader); error != 0) {
            return {error, true};
        }
        return {0, reader->used == reader->buffer.size()};
    }
    return {dosError::badFileMode, true};
}

int FileTable::seekTo(int number, std::int64_t position) {
    const Lookup<RecordReader> lookup = find<RecordReader>(number);
    if (lookup.error != 0) {
        return lookup.error;
    }
    if (position < 1) {
        return dosError::illegalFunctionCall;
    }
    lookup.file->position = position - 1;
    lookup.file->lastReadShort = false;
    return 0;
}

FileTable::Text FileTable::readBytes(int number, int count) {
    const Lookup<RecordReader> lookup = find<RecordReader>(number);
    if (lookup.error != 0) {
        return {lookup.error, {}};
    }
    if (count < 0) {
        return {dosError::illegalFunctionCall, {}};
    }
    RecordReader& file = *lookup.file;
    // Bytes past the end read as zero.
    std::string bytes(static_cast<std::size_t>(count), '\0');
    int delivered = 0;
    if (const int error = readRecordBytes(file, bytes.data(), count, delivered); error != 0) {
        return {error, {}};
    }
    file.position += count;
    file.lastReadShort = delivered < count;
    return {0, std::move(bytes)};
}

FileTable::Length FileTable::fileLength(int number) {
    auto found = files_.find(number);
    if (found == files_.end()) {
        return {dosError::badFileNumber, 0};
    }
    const OpenFile& file = found->second;
    if (const auto* writer = std::get_if<TextWriter>(&file)) {
        return {0, writer->written};
    }
    struct stat status {};
    if (fstat(descriptorOf(file), &status) != 0) {
        return {dosCodeForFile(errno), 0};
    }
    return {0, static_cast<std::int64_t>(status.st_size)};
}

int FileTable::closeFile(int number) {
    auto found = files_.find(number);
    if (found == files_.end()) {
        return 0;
    }
    auto* writer = std::get_if<TextWriter>(&found->second);
    int error = writer != nullptr ? flush(*writer) : 0;
    if (close(descriptorOf(found->second)) != 0 && error == 0 && errno != EINTR) {
        error = dosCodeForFile(errno);
    }
    files_.erase(found);
    return error;
}

}  // namespace fileopen
