// The command lines of fileopen and doscmd, parsed with getopt_long: short and
// long options, "--opt=value" and "--opt value", "--" to end the options.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fileopen/choosefile.h"

namespace fileopen {

enum class Request { Run, Help, Version };

struct FileopenCommandLine {
    Request request = Request::Run;
    bool hostPath = false;  // --host-path
    bool print0 = false;    // -0, --print0
    int cancelStatus = 0;   // --cancel-status
    // --no-mouse sets dialog.mouse to false.
    // -t, --title (converted from the locale's characters to UTF-8), -m, --mask
    // (upper-cased) and DIR (as given).
    ChooseOptions dialog;
    std::string usageError;  // what is wrong with the command line; "" when nothing
};

// arguments[0] is the program name. Title and mask are checked as the dialog takes
// them; DIR is checked only once the drives are known.
FileopenCommandLine parseFileopenCommandLine(const std::vector<std::string>& arguments);

struct DoscmdCommandLine {
    Request request = Request::Run;
    std::string hostPath;               // --host DOSPATH; "" when not asked
    std::vector<std::string> commands;  // the words of the command line; none: read them
    std::string usageError;
};

// Options end at the first word that is not one, so a DOS command's own words are
// never taken for options.
DoscmdCommandLine parseDoscmdCommandLine(const std::vector<std::string>& arguments);

// Text in the locale's character set (LC_ALL, LC_CTYPE, LANG) as UTF-8; nothing when
// it is not valid there. Where that locale is not available the text is taken as UTF-8.
std::optional<std::string> localeTextToUtf8(const std::string& text);

}  // namespace fileopen
