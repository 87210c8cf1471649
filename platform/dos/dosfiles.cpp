/*
 * Gives a program numbered files on top of host descriptors, each with one buffer whose meaning
 * depends on the mode. Text reads go through fill, which loads a new block once `used` has reached
 * the end of the old one. Writes gather in the buffer until flush passes them to writeAll. Record
 * reads keep a small window on the file around the position that seekTo sets. find refuses a
 * number opened in another mode, so these uses of the buffer never mix. createHostFile and
 * deleteFiles work on paths alone and leave the table untouched.
 */
#include "platform/dos/dosfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos/hosterrors.h"
#include "platform/dos/masks.h"

namespace fileopen {

namespace {

// Serves both as the size of a text read and as the amount of pending output that triggers a
// flush.
constexpr std::size_t blockSize = std::size_t{64} * 1024;
// Record files are read a window at a time, so a small block keeps the cost of
// a drawing the same however long the file is.
constexpr std::size_t recordBlockSize = 4096;
// DOS programs address at most this many files at once.
constexpr int highestFileNumber = 255;

// The host root already ends in a slash and must not get a second one. `parent` must not be empty,
// as back() needs a character.
std::string childPath(const std::string& parent, const std::string& name) {
    return parent.back() == '/' ? parent + name : parent + '/' + name;
}

// The path is filled in only when error is 0.
struct ExistingFile {
    int error = 0;
    std::string hostPath;
};

// The host path of an existing file a DOS path names.
ExistingFile existingFile(DosFileSystem& fileSystem, std::string_view path) {
    EntryLocation location = resolveEntry(fileSystem, path);
    if (location.error != 0) {
        return {location.error, {}};
    }
    if (location.entry == nullptr) {
        return {dosError::fileNotFound, {}};
    }
    if (location.entry->isDirectory) {
        return {dosError::accessDenied, {}};
    }
    return {0, childPath(location.hostParent, location.entry->hostName)};
}

}  // namespace

int writeAll(int fd, std::string_view data) {
    // write may take less than it was offered, so the loop goes on with the remainder. An
    // interrupted call that wrote nothing is simply repeated.
    while (!data.empty()) {
        const ssize_t written = write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return dosCodeForFile(errno);
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

HostFile createHostFile(DosFileSystem& fileSystem, std::string_view path, bool append) {
    EntryLocation location = resolveEntry(fileSystem, path);
    if (location.error != 0) {
        return {location.error, -1};
    }
    std::string hostPath;
    if (location.entry != nullptr) {
        if (location.entry->isDirectory) {
            return {dosError::accessDenied, -1};
        }
        // The host's own spelling is used here. The name as typed may differ from it, and O_CREAT
        // would then make a second file beside the first.
        hostPath = childPath(location.hostParent, location.entry->hostName);
    } else {
        if (hasWildcards(location.name) || !isAcceptableNewName(location.name)) {
            return {dosError::badFileName, -1};
        }
        hostPath = childPath(location.hostParent, location.name);
        // Only a new name changes the parent's listing; rewriting an existing file leaves the
        // cached one usable.
        fileSystem.cache.forget(location.hostParent);
    }
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    const int fd = open(hostPath.c_str(), flags, 0666);
    if (fd < 0) {
        return {dosCodeForFile(errno), -1};
    }
    return {0, fd};
}

int deleteFiles(DosFileSystem& fileSystem, std::string_view path) {
    EntryLocation location = resolveEntry(fileSystem, path);
    if (location.error != 0) {
        return location.error;
    }
    std::vector<std::string> doomed;
    if (hasWildcards(location.name)) {
        const DosMask mask = parseMask(location.name);
        // The mask is matched against DOS names, but unlink needs host names. They are copied out
        // here, before the cache forgets the listing further down.
        for (const HostEntry& entry : location.listing->entries) {
            if (!entry.isDirectory && !entry.hidden && matchesMask(mask, entry.dosName)) {
                doomed.push_back(entry.hostName);
            }
        }
    } else if (location.entry != nullptr && !location.entry->isDirectory) {
        // The hidden test belongs to the mask alone; a file named in full is taken as it was
        // resolved.
        doomed.push_back(location.entry->hostName);
    }
    if (doomed.empty()) {
        return dosError::fileNotFound;
    }
    fileSystem.cache.forget(location.hostParent);
    // The first failure ends the loop, and files deleted before it stay deleted.
    for (const std::string& name : doomed) {
        if (unlink(childPath(location.hostParent, name).c_str()) != 0) {
            return dosCodeForFile(errno);
        }
    }
    return 0;
}

// A moved-from map is valid but its contents are unspecified. Clearing it makes sure that only one
// table closes each descriptor.
FileTable::FileTable(FileTable&& other) noexcept : files_(std::move(other.files_)) {
    other.files_.clear();
}

FileTable& FileTable::operator=(FileTable&& other) noexcept {
    if (this != &other) {
        // The files held so far are written out and closed first; overwriting the map would lose
        // their descriptors.
        closeAll();
        files_ = std::move(other.files_);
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
        if (file.mode == Mode::writing) {
            flush(file);
        }
        close(file.fd);
    }
    files_.clear();
}

// Takes over `fd` in every case: it is stored, or closed when no number is free. The map runs in
// ascending order, so the first mismatch is the lowest free number: with 1, 2 and 4 open the loop
// stops at 3.
FileTable::Opened FileTable::add(int fd, Mode mode) {
    int number = 1;
    for (const auto& [used, file] : files_) {
        if (used != number) {
            break;
        }
        ++number;
    }
    if (number > highestFileNumber) {
        close(fd);
        return {dosError::tooManyFiles, 0};
    }
    OpenFile file;
    file.fd = fd;
    file.mode = mode;
    files_.emplace(number, std::move(file));
    return {0, number};
}

// The pointer handed out stays good until that file is erased, since std::map does not move its
// elements when others come and go.
FileTable::Lookup FileTable::find(int number, Mode mode) {
    auto found = files_.find(number);
    if (found == files_.end()) {
        return {dosError::badFileNumber, nullptr};
    }
    if (found->second.mode != mode) {
        return {dosError::badFileMode, nullptr};
    }
    return {0, &found->second};
}

FileTable::Opened FileTable::openExisting(DosFileSystem& fileSystem, std::string_view path,
                                          Mode mode) {
    const ExistingFile existing = existingFile(fileSystem, path);
    if (existing.error != 0) {
        return {existing.error, 0};
    }
    // Non-blocking, so that a named pipe cannot hold the program at the open.
    const int fd = open(existing.hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return {dosCodeForFile(errno), 0};
    }
    return add(fd, mode);
}

FileTable::Opened FileTable::openForReading(DosFileSystem& fileSystem, std::string_view path) {
    return openExisting(fileSystem, path, Mode::reading);
}

FileTable::Opened FileTable::openForWriting(DosFileSystem& fileSystem, std::string_view path) {
    const HostFile created = createHostFile(fileSystem, path, false);
    if (created.error != 0) {
        return {created.error, 0};
    }
    return add(created.fd, Mode::writing);
}

FileTable::Opened FileTable::openForRecords(DosFileSystem& fileSystem, std::string_view path) {
    return openExisting(fileSystem, path, Mode::records);
}

// Callers rely on one rule: after a return of 0, `used` equals the buffer size only at the end of
// the file. Unread bytes make the call do nothing, so none are lost. A failed read leaves an empty
// buffer with hostEnd unset, so the next call tries the host again.
int FileTable::fill(OpenFile& file) {
    if (file.used < file.buffer.size() || file.hostEnd) {
        return 0;
    }
    file.buffer.resize(blockSize);
    file.used = 0;
    for (;;) {
        const ssize_t count = read(file.fd, file.buffer.data(), blockSize);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            const int error = dosCodeForFile(errno);
            file.buffer.clear();
            return error;
        }
        // Cut down to what arrived, as the buffer size is what tells how many bytes are valid. A
        // count of 0 marks the end for good.
        file.buffer.resize(static_cast<std::size_t>(count));
        file.hostEnd = count == 0;
        return 0;
    }
}

int FileTable::flush(OpenFile& file) {
    std::string_view pending = file.buffer;
    int limitError = 0;
    // With 10 bytes left and 25 pending, the first 10 are written, bytesLeft_ drops to 0 and the
    // call reports a full disk.
    if (bytesLeft_ >= 0 && static_cast<std::int64_t>(pending.size()) > bytesLeft_) {
        pending = pending.substr(0, static_cast<std::size_t>(bytesLeft_));
        limitError = dosError::diskFull;
    }
    const int error = writeAll(file.fd, pending);
    // Counted only while a limit is set, because a negative value means there is none.
    if (bytesLeft_ >= 0) {
        bytesLeft_ -= static_cast<std::int64_t>(pending.size());
    }
    // Emptied even after a failure, so that a later flush or the close does not write the same
    // bytes again. `pending` points into this buffer and must not be used from here on.
    file.buffer.clear();
    return error != 0 ? error : limitError;
}

// Appends to `text` everything up to the first character of `stops` (left unread),
// or to the end of the file. `stop` is that character, or 0 at the end.
// Fails with 62 when a text read finds no character left.
int FileTable::startTextRead(OpenFile& file) {
    // Kept apart from readUntil so that an empty line and the end of the file stay distinct: the
    // first gives an empty text, the second an error.
    if (const int error = fill(file); error != 0) {
        return error;
    }
    return file.used == file.buffer.size() ? dosError::inputPastEnd : 0;
}

int FileTable::readUntil(OpenFile& file, std::string_view stops, std::string& text, char& stop) {
    for (;;) {
        if (const int error = fill(file); error != 0) {
            return error;
        }
        // The end of the file ends a text too, so a last line without a line end is delivered like
        // the others.
        if (file.used == file.buffer.size()) {
            stop = 0;
            return 0;
        }
        const std::string_view rest = std::string_view(file.buffer).substr(file.used);
        // A plain scan: find_first_of would search the stop set once per byte.
        const auto at = std::find_if(rest.begin(), rest.end(), [stops](char c) {
            return std::any_of(stops.begin(), stops.end(), [c](char each) { return c == each; });
        });
        const auto found = static_cast<std::size_t>(at - rest.begin());
        if (at != rest.end()) {
            text.append(rest.substr(0, found));
            file.used += found;
            stop = rest[found];
            return 0;
        }
        // No stop in this block: all of it belongs to the text. Marking it as used makes the next
        // fill load more, so a text may span many blocks.
        text.append(rest);
        file.used = file.buffer.size();
    }
}

// Consumes the character that ended a read: a comma, or a line end (CR LF, a CR or
// a LF alone).
int FileTable::consumeLineEnd(OpenFile& file, char stop) {
    if (stop == 0) {
        return 0;
    }
    // readUntil left `used` on the stop itself, so this steps over it.
    ++file.used;
    if (stop != '\r') {
        return 0;
    }
    // The CR may have been the last byte of its block, with the LF in the next one. At the end of
    // the file fill succeeds with nothing left, hence the size test before the buffer is indexed.
    if (const int error = fill(file); error != 0) {
        return error;
    }
    if (file.used < file.buffer.size() && file.buffer[file.used] == '\n') {
        ++file.used;
    }
    return 0;
}

// Reads up to the first character of `stops` or the line end, and consumes the
// stop together with a CR LF that follows.
FileTable::Text FileTable::readText(int number, std::string_view stops) {
    Lookup lookup = find(number, Mode::reading);
    if (lookup.error != 0) {
        return {lookup.error, {}};
    }
    OpenFile& file = *lookup.file;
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
    // A comma ends an item just as a line end does: "12, 7" and CR LF give "12", then "7".
    Text item = readText(number, "\r\n,");
    if (item.error != 0) {
        return item;
    }
    // The item is what lies between leading and trailing blanks.
    const std::size_t first = item.text.find_first_not_of(' ');
    // An item that is empty or all blanks is a success with empty text, not an error.
    if (first == std::string::npos) {
        return {0, {}};
    }
    // For two blanks, "ab" and one blank, first is 2 and the last non-blank is 3, which gives a
    // length of 2.
    return {0, item.text.substr(first, item.text.find_last_not_of(' ') - first + 1)};
}

FileTable::Text FileTable::readLine(int number) {
    return readText(number, "\r\n");
}

int FileTable::writeText(int number, std::string_view text) {
    Lookup lookup = find(number, Mode::writing);
    if (lookup.error != 0) {
        return lookup.error;
    }
    OpenFile& file = *lookup.file;
    file.buffer.append(text);
    // Counted when accepted, not when it reaches the host, so that fileLength includes pending
    // text.
    file.written += static_cast<std::int64_t>(text.size());
    // The host sees nothing until a block has gathered. A write error can therefore show up at a
    // later write, or only at closeFile.
    return file.buffer.size() >= blockSize ? flush(file) : 0;
}

int FileTable::writeLine(int number, std::string_view text) {
    if (const int error = writeText(number, text); error != 0) {
        return error;
    }
    return writeText(number, "\r\n");
}

FileTable::EndTest FileTable::atEnd(int number) {
    auto found = files_.find(number);
    if (found == files_.end()) {
        return {dosError::badFileNumber, true};
    }
    OpenFile& file = found->second;
    switch (file.mode) {
        case Mode::records:
            // A record file is at its end only after a read came up short. Reading exactly the
            // last byte does not set this; the next read does.
            return {0, file.lastReadShort};
        case Mode::reading:
            // May load a block just to find out; the bytes stay in the buffer for the next read.
            if (const int error = fill(file); error != 0) {
                return {error, true};
            }
            return {0, file.used == file.buffer.size()};
        case Mode::writing:
            break;
    }
    return {dosError::badFileMode, true};
}

int FileTable::seekTo(int number, std::int64_t position) {
    Lookup lookup = find(number, Mode::records);
    if (lookup.error != 0) {
        return lookup.error;
    }
    if (position < 1) {
        return dosError::illegalFunctionCall;
    }
    // Callers count positions from 1, the table from 0: position 1 becomes 0. The file's length is
    // not consulted, so a seek past the end succeeds and a later read shows the shortage.
    lookup.file->position = position - 1;
    lookup.file->lastReadShort = false;
    return 0;
}

// Copies up to `count` bytes from the record file's position, reading the host file
// in blocks; `delivered` tells how many the file held.
int FileTable::readRecordBytes(OpenFile& file, char* out, int count, int& delivered) {
    delivered = 0;
    // Each turn either copies what the window holds or moves the window to the byte wanted next.
    // With bytes 0 to 4095 loaded, 10 bytes from 4090 take 6 from this window, then 4 from a new
    // one that starts at 4096.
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
            // pread leaves the descriptor's own offset alone, so file.position is the only
            // position to keep right.
            got = pread(file.fd, file.buffer.data(), recordBlockSize, wanted);
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            const int error = dosCodeForFile(errno);
            // An empty window contains no position, so the next read goes to the host again.
            file.buffer.clear();
            return error;
        }
        file.buffer.resize(static_cast<std::size_t>(got));
        file.bufferStart = wanted;
        // The end of the file is no error here; `delivered` tells how far the read got. Without
        // this return the loop would ask for the same byte forever.
        if (got == 0) {
            return 0;
        }
    }
    return 0;
}

FileTable::Text FileTable::readBytes(int number, int count) {
    Lookup lookup = find(number, Mode::records);
    if (lookup.error != 0) {
        return {lookup.error, {}};
    }
    if (count < 0) {
        return {dosError::illegalFunctionCall, {}};
    }
    OpenFile& file = *lookup.file;
    // Bytes past the end read as zero.
    std::string bytes(static_cast<std::size_t>(count), '\0');
    int delivered = 0;
    if (const int error = readRecordBytes(file, bytes.data(), count, delivered); error != 0) {
        return {error, {}};
    }
    // Moves by the full count even when the file held less. Reading 10 bytes from 95 in a file of
    // 100 gives 5 bytes and 5 zeros, leaves the position at 105 and sets lastReadShort. After an
    // error neither field changes.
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
    // The host's size would miss what is still pending. The file was emptied when opened, so the
    // count starts from 0.
    if (file.mode == Mode::writing) {
        return {0, file.written};
    }
    struct stat status {};
    if (fstat(file.fd, &status) != 0) {
        return {dosCodeForFile(errno), 0};
    }
    return {0, static_cast<std::int64_t>(status.st_size)};
}

int FileTable::closeFile(int number) {
    auto found = files_.find(number);
    if (found == files_.end()) {
        return 0;
    }
    // A failed flush does not stop the close: the descriptor is given up and the number becomes
    // free either way.
    int error = found->second.mode == Mode::writing ? flush(found->second) : 0;
    // The first error is the one reported. An interrupted close is neither a failure nor repeated,
    // as the descriptor may already be released.
    if (close(found->second.fd) != 0 && error == 0 && errno != EINTR) {
        error = dosCodeForFile(errno);
    }
    files_.erase(found);
    return error;
}

}  // namespace fileopen
