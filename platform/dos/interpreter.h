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

struct CommandLineResult {
    std::string screenText;  // what the line wrote to the screen (code page 437, CR LF)
    bool failed = false;     // the line gave an error message instead of doing its work
};

// Runs one command line. Every message the interpreter gives (such as "File not
// found" or "Bad command or file name") reports a failure.
CommandLineResult runCommandLine(DosFileSystem& fileSystem, std::string_view line);

}  // namespace fileopen
