// The command line of doscmd: its options and the words of a DOS command line.
#pragma once

#include <string>
#include <vector>

#include "main/optionreader.h"

namespace fileopen {

struct DoscmdCommandLine {
    Request request = Request::Run;
    std::string dosPathToMap;  // --host DOSPATH: the DOS path whose host path to print
    // The words of one DOS command line, joined by blanks to run it; none: read
    // command lines from standard input.
    std::vector<std::string> commandWords;
    std::string usageError;  // what is wrong with the command line; "" when nothing
};

// arguments[0] is the program name. Options end at the first word that is not one,
// so a DOS command's own words are never taken for options.
DoscmdCommandLine parseDoscmdCommandLine(const std::vector<std::string>& arguments);

}  // namespace fileopen
