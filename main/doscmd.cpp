// doscmd: runs the built-in command interpreter over the same drive table as the
// dialog. "doscmd DIR *.* /A-D /ON" runs one command line; without arguments it
// reads command lines from standard input, with a prompt when that is a terminal.
// Screen output goes to standard output in UTF-8; a failed command gives status 1,
// except for commands typed at a terminal.
#include <unistd.h>

#include <cstdint>
#include <iostream>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fileopen/cp437.h"
#include "fileopen/dosmachine.h"
#include "fileopen/drivetable.h"
#include "fileopen/version.h"
#include "main/doscmdcommandline.h"
#include "main/interpretercheck.h"
#include "main/programoutput.h"
#include "platform/ascii.h"
#include "platform/dos/dosservices.h"
#include "platform/errortrap.h"
#include "platform/utf8.h"

namespace fileopen {

namespace {

// Code page 437 screen text for the terminal: CR LF line ends become LF.
std::string screenTextToUtf8(std::string_view text) {
    std::string converted;
    converted.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        converted += byte == '\n' ? std::string("\n") : cp437ToUtf8(text.substr(i, 1));
    }
    return converted;
}

// A typed command line in code page 437. A character the code page lacks becomes
// DEL, which no DOS name holds, so that it matches nothing.
std::string utf8ToCommandLine(std::string_view text) {
    return utf8ToCp437(text, '\x7F');
}

std::string prompt(DosServices& machine) {
    std::string directory = machine.getCurrentDirectory().value_or("");
    return std::string{machine.currentDrive(), ':', '\\'} + directory + ">";
}

bool isExit(std::string_view line) {
    return upperCase(trimmed(line)) == "EXIT";
}

int reportFatal(const FatalError& error) {
    std::cerr << errorReportText(error.code()) << '\n';
    return 1;
}

// Memory that ran out in a listing or a path: the machine's failure 7, reported as
// any other that ends the run.
int reportOutOfMemory() {
    std::cout << std::flush;
    std::cerr << errorReportText(dosError::outOfMemory) << '\n';
    return 1;
}

// Command lines from standard input until its end or EXIT. At a terminal a fatal
// error is reported and the session goes on; in a script it ends the run, and a
// command that failed makes the status 1 once the script has run.
int runSession(DosServices& machine) {
    const bool interactive = isatty(STDIN_FILENO) != 0;
    bool anyFailed = false;
    std::string line;
    for (;;) {
        if (interactive) {
            std::cout << screenTextToUtf8(prompt(machine)) << std::flush;
        }
        if (!std::getline(std::cin, line)) {
            break;
        }
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (isExit(line)) {
            break;
        }
        try {
            machine.runCommand(utf8ToCommandLine(line));
            anyFailed = anyFailed || machine.lastCommandFailed();
        } catch (const FatalError& error) {
            if (!interactive) {
                return reportFatal(error);
            }
            reportFatal(error);
            machine.errorTrap = ErrorTrap{.lastError = 0, .on = true};
        }
        std::cout << std::flush;
    }
    if (interactive) {
        std::cout << '\n';
        return 0;
    }
    return anyFailed ? 1 : 0;
}

constexpr std::string_view helpText =
    "Usage: doscmd [OPTION]... [COMMAND [ARGUMENT]...]\n"
    "Runs the built-in DOS command interpreter over the drive table of DOSDRIVES\n"
    "(default C=/ and D=$HOME) and writes its screen output to standard output.\n"
    "The arguments are joined into one command line; without them command lines\n"
    "are read from standard input (EXIT ends). Options end at the first word that\n"
    "is not one, or at --.\n"
    "\n"
    "Commands:\n"
    "  DIR [drive:][path][mask] [/A[[:]attributes]] [/O[[:]order]] [/B]\n"
    "      /A all entries, hidden ones too; /AD directories only, /A-D all but\n"
    "      directories; /AH hidden entries only, /A-H all but hidden ones;\n"
    "      /O sort by N name, E extension, S size, D date, G directories first,\n"
    "      each reversed by a - before it (/O alone is /OGN); /B names only\n"
    "  CD or CHDIR [path]   change or show the current directory\n"
    "  D:                   make D the current drive\n"
    "  COMMAND > FILE, COMMAND >> FILE   write the output to FILE, or append it\n"
    "\n"
    "  --host DOSPATH  print the host path that a DOS path stands for\n"
    "  -h, --help      show this help and exit\n"
    "      --version   show the version and exit\n"
    "\n"
    "Examples:\n"
    "  doscmd DIR /AD /ON                  the subdirectories, by name\n"
    "  doscmd 'DIR *.TXT /A-D /B'          bare names of the text files\n"
    "  printf 'D:\\nCD DOCS\\nDIR\\n' | doscmd\n"
    "  vim \"$(doscmd --host 'D:\\DOCUME~1\\REPORT.TXT')\"\n"
    "  doscmd 'CD \\NOPE' || echo 'no such directory'\n"
    "\n"
    "Exit status: 0 the commands ran, 1 a command failed (its DOS message is\n"
    "output as usual; not for commands typed at a terminal), an error report, a\n"
    "DOSPATH without a host path or output that could not be written, 2 usage error\n"
    "or bad DOSDRIVES or COMSPEC. See doscmd(1).\n";

// Flushes standard output: the status, or 1 when what was written to it did not
// arrive (which is said on standard error).
int finishOutput(int status) {
    return reportedOutputProblem("doscmd", "") ? 1 : status;
}

int printHostPath(const DosServices& machine, const std::string& dosPath) {
    const auto host = machine.hostPathOf(utf8ToCommandLine(dosPath));
    if (!host) {
        std::cerr << "doscmd: no host path for " << shownOnTerminal(dosPath) << '\n';
        return 1;
    }
    // Host names may hold any byte: on a terminal a name cannot send it a control
    // sequence; into a pipe or a file the bytes go unchanged.
    std::cout << (isatty(STDOUT_FILENO) == 1 ? shownOnTerminal(*host) : *host) << '\n';
    return 0;
}

int runCommandLine(DosServices& machine, const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        line += (line.empty() ? "" : " ") + word;
    }
    try {
        machine.runCommand(utf8ToCommandLine(line));
    } catch (const FatalError& error) {
        std::cout << std::flush;
        return reportFatal(error);
    }
    return machine.lastCommandFailed() ? 1 : 0;
}

int run(int argc, char** argv) {
    const DoscmdCommandLine options =
        parseDoscmdCommandLine(std::vector<std::string>(argv, argv + argc));
    if (!options.usageError.empty()) {
        std::cerr << "doscmd: " << options.usageError << '\n';
        return 2;
    }
    if (options.request != Request::Run) {
        std::cout << (options.request == Request::Help ? helpText
                                                       : "doscmd " FILEOPEN_VERSION_STRING "\n");
        return finishOutput(0);
    }
    std::optional<DosMachine> machine;
    try {
        machine.emplace(DosMachine::fromHost());
    } catch (const DriveTableError& error) {
        std::cerr << "doscmd: " << error.what() << '\n';
        return 2;
    }
    DosServices& dos = dosServices(*machine);
    dos.setScreenOutput([](std::string_view text) { std::cout << screenTextToUtf8(text); });
    dos.errorTrap.on = true;
    if (!options.dosPathToMap.empty()) {
        return finishOutput(printHostPath(dos, options.dosPathToMap));
    }
    if (const std::optional<std::string> problem = interpreterProblem(*machine)) {
        std::cerr << "doscmd: " << *problem << '\n';
        return 2;
    }
    if (options.commandWords.empty()) {
        return finishOutput(runSession(dos));
    }
    return finishOutput(runCommandLine(dos, options.commandWords));
}

}  // namespace

}  // namespace fileopen

int main(int argc, char** argv) {
    try {
        return fileopen::run(argc, argv);
    } catch (const std::bad_alloc&) {
        return fileopen::reportOutOfMemory();
    } catch (const std::length_error&) {
        return fileopen::reportOutOfMemory();
    }
}
