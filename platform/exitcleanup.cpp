/*
 * Restores terminals and removes directories when the program ends, working from two fixed tables
 * in static storage. The add functions fill a free slot and return its number, the drop functions
 * free it again, and runAll handles the slots still in use, once per process. Descriptors are
 * neither duplicated nor closed on behalf of their owner, so they must stay open while their slot
 * is in use. removeDirectory also works on its own, without a slot.
 */
#include "platform/exitcleanup.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fileopen::exitCleanup {

namespace {

constexpr std::size_t directorySlots = 8;
constexpr std::size_t terminalSlots = 2;
constexpr std::size_t restoreBytesMost = 256;

struct DirectorySlot {
    // Nonzero marks a filled slot. The type lets a signal handler read the flag while the
    // interrupted code is changing it.
    volatile sig_atomic_t used = 0;
    int parentFd = -1;
    int directoryFd = -1;
    std::array<char, NAME_MAX + 1> name{};
};

struct TerminalSlot {
    volatile sig_atomic_t used = 0;
    int fd = -1;
    termios modes{};
    std::array<char, restoreBytesMost> bytes{};
    std::size_t length = 0;
};

std::array<DirectorySlot, directorySlots> directories;
std::array<TerminalSlot, terminalSlots> terminals;
volatile sig_atomic_t done = 0;

// The layout of one record of getdents64.
struct DirectoryRecord {
    std::uint64_t inode;
    std::int64_t offset;
    unsigned short length;
    unsigned char type;
    // First byte of a terminated name that runs on past the struct, so records are stepped over by
    // their length field and not by sizeof.
    char name[1];
};

bool isDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Calls visit(name, inode) for every entry of the directory but "." and "..",
// from its start, until visit returns true; true when one did.
template <typename Visit>
bool forEachEntry(int directoryFd, Visit visit) {
    alignas(8) std::array<char, 4096> buffer{};
    // The read position belongs to the open descriptor, so an earlier walk would otherwise leave
    // this one starting at the end.
    if (lseek(directoryFd, 0, SEEK_SET) < 0) {
        return false;
    }
    for (;;) {
        const long got = syscall(SYS_getdents64, directoryFd, buffer.data(), buffer.size());
        // Zero is the end of the directory and a negative value an error; both count as nothing
        // found.
        if (got <= 0) {
            return false;
        }
        for (long at = 0; at < got;) {
            const auto* record = reinterpret_cast<const DirectoryRecord*>(buffer.data() + at);
            if (!isDot(record->name) && visit(record->name, record->inode)) {
                return true;
            }
            at += record->length;
        }
    }
}

// Removes every entry of the directory that is not itself a directory.
void emptyDirectory(int directoryFd) {
    forEachEntry(directoryFd, [directoryFd](const char* name, std::uint64_t) {
        // Flag 0 makes unlinkat refuse directories. Failures are ignored here, but whatever
        // remains makes the later removal of the directory itself fail.
        unlinkat(directoryFd, name, 0);
        return false;
    });
}

bool isSameDirectory(const struct stat& a, const struct stat& b) {
    // Inode numbers are unique only within one file system, so the device must match as well.
    return S_ISDIR(a.st_mode) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the entry `name` of the parent when it is the directory `held` (not
// another one put in its place), empty as it must be.
bool removeIfHeld(int parentFd, const char* name, const struct stat& held) {
    struct stat entry {};
    // A symbolic link now standing under the name is examined itself, not its target, and so fails
    // the directory test.
    if (fstatat(parentFd, name, &entry, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    if (!isSameDirectory(entry, held)) {
        // fstatat succeeded, so errno must be set here for the caller to have a reason to report.
        errno = ENOENT;
        return false;
    }
    return unlinkat(parentFd, name, AT_REMOVEDIR) == 0;
}

// The same for the directory under whatever name it has in the parent now.
bool removeRenamed(int parentFd, const struct stat& held) {
    // Opening "." gives a separate read position, so the walk does not move that of parentFd.
    const int listed = openat(parentFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) {
        return false;
    }
    const bool removed =
        forEachEntry(listed, [parentFd, &held](const char* name, std::uint64_t inode) {
            // The inode from the record rules out most entries without an fstatat call;
            // removeIfHeld then checks the device too.
            return inode == held.st_ino && removeIfHeld(parentFd, name, held);
        });
    close(listed);
    return removed;
}

}  // namespace

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        // An interrupted write is tried again, and a partial one goes on with the rest: 4 of 10
        // bytes written leaves 6. Other failures end the output silently.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

int addDirectory(int parentFd, int directoryFd, std::string_view name) {
    // A name of exactly NAME_MAX bytes fits, as the array has one more byte for the terminator
    // that fill leaves behind.
    if (name.size() > NAME_MAX) {
        return -1;
    }
    for (std::size_t slot = 0; slot < directories.size(); ++slot) {
        DirectorySlot& entry = directories[slot];
        if (entry.used == 0) {
            entry.parentFd = parentFd;
            entry.directoryFd = directoryFd;
            entry.name.fill('\0');
            name.copy(entry.name.data(), name.size());
            // Set after the other fields, because runAll takes a slot with this flag as complete.
            entry.used = 1;
            return static_cast<int>(slot);
        }
    }
    return -1;
}

void dropDirectory(int slot) {
    if (slot >= 0 && static_cast<std::size_t>(slot) < directories.size()) {
        directories[static_cast<std::size_t>(slot)].used = 0;
    }
}

int addTerminal(int fd, const termios& modes, std::string_view restoreBytes) {
    // Longer text is cut, so of 300 bytes the first 256 are kept.
    if (restoreBytes.size() > restoreBytesMost) {
        restoreBytes = restoreBytes.substr(0, restoreBytesMost);
    }
    for (std::size_t slot = 0; slot < terminals.size(); ++slot) {
        TerminalSlot& entry = terminals[slot];
        if (entry.used == 0) {
            entry.fd = fd;
            entry.modes = modes;
            restoreBytes.copy(entry.bytes.data(), restoreBytes.size());
            entry.length = restoreBytes.size();
            entry.used = 1;
            return static_cast<int>(slot);
        }
    }
    return -1;
}

void dropTerminal(int slot) {
    if (slot >= 0 && static_cast<std::size_t>(slot) < terminals.size()) {
        terminals[static_cast<std::size_t>(slot)].used = 0;
    }
}

bool removeDirectory(int parentFd, int directoryFd, const char* name) {
    // Emptying goes through the open descriptor and so reaches the right directory even after a
    // rename.
    emptyDirectory(directoryFd);
    struct stat held {};
    if (fstat(directoryFd, &held) != 0) {
        return false;
    }
    if (removeIfHeld(parentFd, name, held)) {
        return true;
    }
    // The search by inode can overwrite errno; when it fails too, the caller gets the error of the
    // first attempt.
    const int error = errno;
    if (removeRenamed(parentFd, held)) {
        return true;
    }
    errno = error;
    return false;
}

void runAll() {
    if (done != 0) {
        return;
    }
    // Set before the work starts, so a call arriving in the middle of it, as from a signal
    // handler, returns at once.
    done = 1;
    for (TerminalSlot& terminal : terminals) {
        if (terminal.used != 0) {
            writeAll(terminal.fd, std::string_view(terminal.bytes.data(), terminal.length));
            tcsetattr(terminal.fd, TCSANOW, &terminal.modes);
            terminal.used = 0;
        }
    }
    for (DirectorySlot& directory : directories) {
        if (directory.used != 0) {
            removeDirectory(directory.parentFd, directory.directoryFd, directory.name.data());
            directory.used = 0;
        }
    }
}

}  // namespace fileopen::exitCleanup
