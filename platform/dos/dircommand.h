// The interpreter's DIR command: DIR [drive:][path][mask] [/A[[:]attributes]]
// [/O[[:]order]] [/B]. The directory and mask are found here and the listing is
// written here; dirswitches reads the arguments, dirorder sorts, dirformat makes
// the text.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/dosfilesystem.h"

namespace fileopen {

// What a command writes: `output` may be redirected, `screen` always goes to the
// screen (messages such as "File not found").
struct CommandOutput {
    std::string output;
    std::string screen;
    // The file the output is redirected to (-1: none). A long output is written
    // there block by block as it grows (see passOnOutput); writeError is the DOS
    // code of the first write that failed.
    int file = -1;
    int writeError = 0;
};

// Writes the output gathered so far to its redirection file once it fills a block
// (with `all`, whatever there is), so that no listing is held whole.
void passOnOutput(CommandOutput& result, bool all);

// Runs DIR with the text that follows the command name.
void listDirectory(DosFileSystem& fileSystem, std::string_view arguments, CommandOutput& result);

}  // namespace fileopen
