// The command line of fileopen: its options and the directory to start in.
#pragma once

#include <string>
#include <vector>

#include "fileopen/choosefile.h"
#include "main/optionreader.h"

namespace fileopen {

struct FileopenCommandLine {
    Request request = Request::Run;
    bool printHostPath = false;  // --host-path
    bool print0 = false;         // -0, --print0
    int cancelStatus = 0;        // --cancel-status
    // --no-mouse sets dialog.mouse to false, --terminal-colours
    // dialog.terminalColours, --long-names dialog.longNames and --accessible
    // dialog.accessible to true.
    // -t, --title (converted from the locale's characters to UTF-8), -m, --mask
    // (upper-cased) and DIR (as given).
    ChooseOptions dialog;
    std::string usageError;  // what is wrong with the command line; "" when nothing
};

// arguments[0] is the program name. Title and mask are checked as the dialog takes
// them; DIR is checked only once the drives are known.
FileopenCommandLine parseFileopenCommandLine(const std::vector<std::string>& arguments);

}  // namespace fileopen
