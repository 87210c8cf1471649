// fileopen: the program entry. Opens the dialog on the terminal and prints the chosen
// file's DOS path (or an empty line when cancelled).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "fileopen/cp437.h"
#include "fileopen/dosmachine.h"
#include "fileopen/errors.h"
#include "fileopen/terminal.h"
#include "main/entry.h"
#include "platform/console/errorreport.h"
#include "platform/utf8.h"

namespace {

constexpr int statusError = 1;
constexpr int statusUsage = 2;
constexpr int statusSignalBase = 128;

struct Options {
    bool hostPath = false;
    fileopen::TerminalOptions terminal;
};

void printHelp() {
    std::cout << "Usage: fileopen [--host-path] [--no-mouse]\n"
                 "Opens a file-open dialog in the terminal and prints the chosen file's full\n"
                 "DOS path in upper case, or an empty line when the dialog is cancelled.\n\n"
                 "  --host-path  print the host path of the chosen file instead\n"
                 "  --no-mouse   leave the mouse to the terminal (its own text selection)\n"
                 "  --help       show this help and exit\n"
                 "  --version    show the version and exit\n\n"
                 "Keys: Tab and Shift+Tab move the focus; Up, Down, Home and End scroll the\n"
                 "lists; Enter takes a file, enters a directory or drive, applies a mask with\n"
                 "* or ?, or accepts; Esc cancels.\n"
                 "Mouse: a click moves the focus and the highlight, a double click acts as\n"
                 "Enter, the wheel scrolls a list; Shift+drag selects text in most terminals.\n"
                 "Environment: DOSDRIVES (drive table, default C=/ and D=$HOME), TEMP, TMP,\n"
                 "COMSPEC, ESCDELAY, TERM and the locale.\n"
                 "Exit status: 0 chosen or cancelled, 1 error report, 2 usage error or no\n"
                 "terminal, 128+N ended by signal N. See fileopen(1).\n";
}

// Exit status when the arguments ask for something other than the dialog, else -1.
int parseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") {
            printHelp();
            return 0;
        }
        if (argument == "--version") {
            std::cout << "fileopen 1.0.0\n";
            return 0;
        }
        if (argument == "--host-path") {
            options.hostPath = true;
            continue;
        }
        if (argument == "--no-mouse") {
            options.terminal.mouse = false;
            continue;
        }
        std::cerr << "fileopen: unknown argument '" << argument << "' (try fileopen --help)\n";
        return statusUsage;
    }
    return -1;
}

// Host names may hold any byte. On a terminal every control character, and every
// byte that is not UTF-8, is shown as "?" so that a name cannot send the terminal
// a control sequence; redirected output keeps the bytes a script needs.
std::string safeForTerminal(std::string_view text) {
    std::string shown;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const auto codePoint = fileopen::nextUtf8Character(text, pos);
        const bool control =
            !codePoint || *codePoint < 0x20 || (*codePoint >= 0x7F && *codePoint < 0xA0);
        shown += control ? std::string("?") : std::string(text.substr(start, pos - start));
    }
    return shown;
}

// What goes to standard output for the chosen DOS path.
std::string outputFor(const std::string& result, const Options& options,
                      const fileopen::DosMachine& dos, bool outputIsTerminal) {
    if (!options.hostPath || result.empty()) {
        return fileopen::cp437ToUtf8(result);
    }
    const std::string host = dos.hostPathOf(result).value_or("");
    return outputIsTerminal ? safeForTerminal(host) : host;
}

int runDialog(fileopen::TerminalConsole& console, fileopen::DosMachine& dos,
              const Options& options) {
    const bool outputIsTerminal = isatty(STDOUT_FILENO) == 1;
    std::string result;
    try {
        result = fileopen::runEntry(console, dos);
    } catch (const fileopen::FatalError& failure) {
        fileopen::writeErrorReport(console, failure.code());
        console.close(outputIsTerminal);
        if (!outputIsTerminal) {
            std::cerr << "fileopen: " << failure.what() << "\n";
        }
        return statusError;
    } catch (const fileopen::TerminationRequest& request) {
        console.close(false);
        return statusSignalBase + request.signal();
    } catch (const fileopen::ScratchDirectoryError& failure) {
        console.close(false);
        std::cerr << "fileopen: " << failure.what()
                  << " (set TEMP or TMP to a writable directory on one of the drives)\n";
        return statusError;
    }
    if (outputIsTerminal && !options.hostPath) {
        console.close(true);
        return 0;
    }
    console.close(false);
    std::cout << outputFor(result, options, dos, outputIsTerminal) << "\n" << std::flush;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const int status = parseArguments(argc, argv, options); status >= 0) {
        return status;
    }
    std::optional<fileopen::DosMachine> dos;
    try {
        dos.emplace(fileopen::DosMachine::fromHost());
    } catch (const fileopen::DriveTableError& failure) {
        std::cerr << "fileopen: " << failure.what() << "\n";
        return statusUsage;
    }
    std::unique_ptr<fileopen::TerminalConsole> console;
    try {
        console = fileopen::TerminalConsole::open(options.terminal);
    } catch (const fileopen::NoTerminalError& failure) {
        std::cerr << "fileopen: " << failure.what() << "\n";
        return statusUsage;
    }
    const int status = runDialog(*console, *dos, options);
    // The terminal is given back and the output written: end here rather than
    // free the DOS machine's cached listings entry by entry, which only delays
    // the shell prompt after a large directory.
    std::exit(status);
}
