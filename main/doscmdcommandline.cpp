/*
 * Reads the doscmd options one by one through an OptionReader, then takes the remaining words as
 * the DOS command and checks them against --host.
 */
#include "main/doscmdcommandline.h"

namespace fileopen {

namespace {

// Values of the options that have no short form.
enum LongOnly : int { versionOption = 256, hostOption };

}  // namespace

DoscmdCommandLine parseDoscmdCommandLine(const std::vector<std::string>& arguments) {
    static const option longOptions[] = {
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, versionOption},
        {"host", required_argument, nullptr, hostOption},
        {nullptr, 0, nullptr, 0},
    };
    DoscmdCommandLine line;
    bool hostAsked = false;
    // The leading "+" ends the options at the first other word; the ":" after it reports a missing
    // value as ':' instead of '?'.
    OptionReader reader(arguments, "+:h", longOptions);
    for (int option = reader.next(); option != -1; option = reader.next()) {
        if (option == '?' || option == ':') {
            line.usageError = withHint("doscmd", reader.problem(option));
            return line;
        }
        if (option == 'h' || option == versionOption) {
            line.request = option == 'h' ? Request::Help : Request::Version;
            return line;
        }
        // Only --host gets this far; when it is repeated, the last value wins.
        hostAsked = true;
        line.dosPathToMap = reader.value();
    }
    line.commandWords = reader.operands();
    // An empty dosPathToMap alone cannot tell `--host ""` from no --host, hence the separate flag.
    if (hostAsked && !line.commandWords.empty()) {
        line.usageError =
            withHint("doscmd", "--host runs no command: '" + line.commandWords[0] + "'");
    } else if (hostAsked && line.dosPathToMap.empty()) {
        line.usageError = withHint("doscmd", "--host needs a DOS path");
    }
    return line;
}

}  // namespace fileopen
