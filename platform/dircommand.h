// The interpreter's DIR command: DIR [drive:][path][mask] [/A[[:]attributes]]
// [/O[[:]order]] [/B], listing in the classic format.
#pragma once

#include <string>
#include <string_view>

#include "platform/dospath.h"

namespace fileopen {

// What a command writes: `output` may be redirected, `screen` always goes to the
// screen (messages such as "File not found").
struct CommandOutput {
    std::string output;
    std::string screen;
};

// Runs DIR with the text that follows the command name.
void listDirectory(DosFileSystem& fileSystem, std::string_view arguments, CommandOutput& result);

}  // namespace fileopen
