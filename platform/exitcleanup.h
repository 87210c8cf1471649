// What the process undoes when a signal ends it before its usual way out: each
// piece is noted as it is made and undone from the signal handler with
// async-signal-safe calls only.
#pragma once

#include <termios.h>

#include <string_view>

namespace fileopen::exitCleanup {

// A directory of the program's own, to empty and remove: its descriptor (open for
// reading), the descriptor of the directory that holds it and its name there.
// Returns its slot, -1 when every slot is taken.
int addDirectory(int parentFd, int directoryFd, std::string_view name);
void dropDirectory(int slot);

// A terminal to give back: the modes to put back and the bytes that end what the
// program started on it (alternate screen, hidden cursor, mouse reporting).
int addTerminal(int fd, const termios& modes, std::string_view restoreBytes);
void dropTerminal(int slot);

// Empties and removes a directory as addDirectory describes it, through its
// descriptors: its files without following links, then the directory itself
// under the name it has in the parent now (renamed or not), never another entry
// put in its place; false (errno set) when it could not be removed.
// Async-signal-safe.
bool removeDirectory(int parentFd, int directoryFd, const char* name);

// Writes all the bytes, as far as the descriptor takes them. Async-signal-safe.
void writeAll(int fd, std::string_view bytes);

// Undoes everything noted, once. Async-signal-safe.
void runAll();

}  // namespace fileopen::exitCleanup
