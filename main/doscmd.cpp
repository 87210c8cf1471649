// doscmd: runs the built-in command interpreter over the same drive table as the
// dialog. "doscmd DIR *.* /A-D /ON" runs one command line; without arguments it
// reads command lines from standard input, with a prompt when that is a terminal.
// Screen output goes to standard output in UTF-8.
#include <unistd.h>

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "fileopen/cp437.h"
#include "fileopen/dosmachine.h"
#include "fileopen/drivetable.h"
#include "platform/ascii.h"
#include "platform/errortrap.h"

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

std::string prompt(DosMachine& machine) {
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

// Command lines from standard input until its end or EXIT. At a terminal a fatal
// error is reported and the session goes on; in a script it ends the run.
int runSession(DosMachine& machine) {
    const bool interactive = isatty(STDIN_FILENO) != 0;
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
        } catch (const FatalError& error) {
            if (!interactive) {
                return reportFatal(error);
            }
            reportFatal(error);
            resetErrorTrap();
            switchOnErrorTrap();
        }
        std::cout << std::flush;
    }
    if (interactive) {
        std::cout << '\n';
    }
    return 0;
}

void printHelp() {
    std::cout << "Usage: doscmd [COMMAND LINE]\n"
                 "       doscmd --host DOSPATH\n"
                 "Runs the built-in DOS command interpreter over the drive table of DOSDRIVES\n"
                 "(default C=/ and D=$HOME) and writes its screen output to standard output.\n"
                 "Without arguments it reads command lines from standard input (EXIT ends).\n\n"
                 "Commands: DIR [drive:][path][mask] [/A|/AD|/A-D] [/O[N|-N|E|S|D]] [/B],\n"
                 "CD or CHDIR [path], a drive change (D:), and redirection with > and >>.\n\n"
                 "  --host DOSPATH  print the host path that a DOS path stands for\n"
                 "  --help          show this help and exit\n"
                 "  --version       show the version and exit\n";
}

// The options of doscmd itself; a DOS command line never begins with "--".
// The exit status when the arguments were an option, else nothing.
std::optional<int> runOption(int argc, char** argv, DosMachine& machine) {
    const std::string_view option = argv[1];
    if (option.substr(0, 2) != "--") {
        return std::nullopt;
    }
    if (option == "--help" && argc == 2) {
        printHelp();
        return 0;
    }
    if (option == "--version" && argc == 2) {
        std::cout << "doscmd 1.0.0\n";
        return 0;
    }
    if (option == "--host" && argc == 3) {
        const auto host = machine.hostPathOf(utf8ToCommandLine(argv[2]));
        if (!host) {
            std::cerr << "doscmd: no host path for " << argv[2] << '\n';
            return 1;
        }
        std::cout << *host << '\n';
        return 0;
    }
    std::cerr << "doscmd: unknown option or missing argument: " << option
              << " (try doscmd --help)\n";
    return 2;
}

int run(int argc, char** argv) {
    std::optional<DosMachine> machine;
    try {
        machine.emplace(DosMachine::fromHost());
    } catch (const DriveTableError& error) {
        std::cerr << error.what() << '\n';
        return 2;
    }
    machine->setScreenOutput([](std::string_view text) { std::cout << screenTextToUtf8(text); });
    switchOnErrorTrap();
    if (argc < 2) {
        return runSession(*machine);
    }
    if (const auto status = runOption(argc, argv, *machine)) {
        return *status;
    }
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            line += ' ';
        }
        line += argv[i];
    }
    try {
        machine->runCommand(utf8ToCommandLine(line));
    } catch (const FatalError& error) {
        std::cout << std::flush;
        return reportFatal(error);
    }
    std::cout << std::flush;
    return 0;
}

}  // namespace

}  // namespace fileopen

int main(int argc, char** argv) {
    return fileopen::run(argc, argv);
}
