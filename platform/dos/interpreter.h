// The built-in command interpreter: DIR, CD (CHDIR) and drive changes ("D:"), with
// output redirected by ">" (create or empty) and ">>" (append) to a DOS path.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/dospath.h"

namespace fileopen {

// Commands lines may hold at most this many characters.
constexpr std::size_t longestCommandLine = 124;

// True when COMSPEC names this interpreter: its last component is COMMAND.COM in
// any case ("\COMMAND.COM" stands for an unset COMSPEC).
bool isBuiltInInterpreter(std::string_view comspec);

// Runs one command line and returns what it wrote to the screen (code page 437,
// CR LF line ends).
std::string runCommandLine(DosFileSystem& fileSystem, std::string_view line);

}  // namespace fileopen
