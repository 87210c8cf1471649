// The DOS machine's inner state, shared by its services and its interpreter.
#pragma once

#include <cstdint>
#include <string>

#include "fileopen/dosmachine.h"
#include "platform/dos/dospath.h"
#include "platform/dos/filetable.h"

namespace fileopen {

struct DosMachine::State {
    DosFileSystem fileSystem;
    FileTable files;
    Environment environment;
    ScreenOutput screen;
    std::string driveLetters;
};

struct DosMachineAccess {
    static DosMachine::State& state(DosMachine& machine) { return *machine.state_; }
};

// Fault injection for tests: the files opened by the file services may write only
// this many more bytes, as on a nearly full file system (then 61).
void limitFileWrites(DosMachine& machine, std::int64_t bytesLeft);

}  // namespace fileopen
