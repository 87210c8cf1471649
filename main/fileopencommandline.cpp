/*
 * Turns the argument words into one FileopenCommandLine holding at most one usage error. The
 * parser pulls options from an OptionReader one at a time and hands each to applyFileopenOption,
 * which writes it into the line; what is left after the last option is the operand. A value that
 * is refused travels as an OptionError, which the loop catches and stores as usageError with a
 * hint. The scan stops at the first error or at a help or version request, so the order of the
 * words decides which one wins.
 */
#include "main/fileopencommandline.h"

#include <optional>

#include "fileopen/errors.h"
#include "main/dialogoptions.h"
#include "main/localetext.h"
#include "platform/utf8.h"

namespace fileopen {

namespace {

// Values of the options that have no short form.
enum LongOnly : int {
    // Starting at 256 keeps these above every character code, so none can equal a short option's
    // letter in the switch.
    versionOption = 256,
    hostPathOption,
    cancelStatusOption,
    noMouseOption,
    terminalColoursOption,
    longNamesOption,
    accessibleOption
};

// 0 to 255, written in decimal digits only.
std::optional<int> exitStatusOf(const std::string& text) {
    // At most three digits keep std::stoi in range, and the digit test keeps it from throwing:
    // "007" gives 7, "256" passes here and is refused below, "-1" and "" end here.
    if (text.empty() || text.size() > 3 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const int value = std::stoi(text);
    return value <= 255 ? std::optional<int>(value) : std::nullopt;
}

std::string checkedTitle(const std::string& text) {
    const std::optional<std::string> utf8 = localeTextToUtf8(text);
    if (!utf8) {
        // Quoted as the mask is: control characters and bytes that are not UTF-8 as '?'.
        throw OptionError("the title '" + shownOnTerminal(text) +
                          "' is not in the character set of the locale");
    }
    // Called for its check alone: the result is dropped, and the line keeps the UTF-8 text.
    dialogTitle(*utf8);
    return *utf8;
}

// Applies one option of fileopen; throws OptionError for a value it cannot take.
void applyFileopenOption(int option, const std::string& value, FileopenCommandLine& line) {
    switch (option) {
        case 'h':
            line.request = Request::Help;
            break;
        case versionOption:
            line.request = Request::Version;
            break;
        case hostPathOption:
            line.printHostPath = true;
            break;
        case noMouseOption:
            line.dialog.mouse = false;
            break;
        case terminalColoursOption:
            line.dialog.terminalColours = true;
            break;
        case longNamesOption:
            line.dialog.longNames = true;
            break;
        case accessibleOption:
            line.dialog.accessible = true;
            break;
        case '0':
            line.print0 = true;
            break;
        case 'm':
            line.dialog.mask = dialogMask(value);
            break;
        case 't':
            line.dialog.title = checkedTitle(value);
            break;
        case cancelStatusOption: {
            const std::optional<int> status = exitStatusOf(value);
            if (!status) {
                throw OptionError("the cancel status '" + value +
                                  "' is not a number from 0 to 255");
            }
            line.cancelStatus = *status;
            break;
        }
        default:
            break;
    }
}

}  // namespace

FileopenCommandLine parseFileopenCommandLine(const std::vector<std::string>& arguments) {
    static const option longOptions[] = {
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, versionOption},
        {"host-path", no_argument, nullptr, hostPathOption},
        {"print0", no_argument, nullptr, '0'},
        {"mask", required_argument, nullptr, 'm'},
        {"title", required_argument, nullptr, 't'},
        {"cancel-status", required_argument, nullptr, cancelStatusOption},
        {"no-mouse", no_argument, nullptr, noMouseOption},
        {"terminal-colours", no_argument, nullptr, terminalColoursOption},
        {"long-names", no_argument, nullptr, longNamesOption},
        {"accessible", no_argument, nullptr, accessibleOption},
        {nullptr, 0, nullptr, 0},
    };
    FileopenCommandLine line;
    // The leading ':' makes getopt_long return ':' for a missing value, apart from the '?' of
    // other refusals.
    OptionReader reader(arguments, ":h0m:t:", longOptions);
    for (int option = reader.next(); option != -1; option = reader.next()) {
        if (option == '?' || option == ':') {
            // problem() reads getopt's global state, so it must run before another next() changes
            // it.
            line.usageError = withHint("fileopen", reader.problem(option));
            return line;
        }
        try {
            applyFileopenOption(option, reader.value(), line);
        } catch (const OptionError& error) {
            line.usageError = withHint("fileopen", error.what());
            return line;
        }
        // Tested after each option: "--help --bad" shows the help, while "--bad --help" is a usage
        // error.
        if (line.request != Request::Run) {
            return line;  // help and version ignore whatever else is there
        }
    }
    // Read only once next() has returned -1, when getopt's index stands at the first operand.
    const std::vector<std::string> operands = reader.operands();
    if (operands.size() > 1) {
        line.usageError = withHint("fileopen", "more than one directory: '" + operands[1] + "'");
    } else if (operands.size() == 1) {
        line.dialog.startDirectory = operands[0];
        // Without DIR the default start directory stays in place; an empty word, as from an unset
        // shell variable in quotes, is refused instead.
        if (line.dialog.startDirectory.empty()) {
            line.usageError = withHint("fileopen",
                                       "DIR is an empty string (name a directory or a file, . for "
                                       "the working directory, or leave DIR out to start at the "
                                       "root of the current drive)");
        }
    }
    return line;
}

}  // namespace fileopen
