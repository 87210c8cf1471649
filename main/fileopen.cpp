// fileopen: the program. Opens the dialog on the terminal through chooseFile's
// steps and prints the chosen file's DOS path (or an empty line when cancelled).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fileopen/choosefile.h"
#include "fileopen/dosmachine.h"
#include "fileopen/errors.h"
#include "fileopen/version.h"
#include "main/choosefile.h"
#include "main/fileopencommandline.h"
#include "main/interpretercheck.h"
#include "main/programoutput.h"
#include "platform/utf8.h"

namespace {

using fileopen::FileopenCommandLine;

constexpr int statusError = 1;
constexpr int statusUsage = 2;
constexpr int statusSignalBase = 128;

constexpr std::string_view helpText =
    "Usage: fileopen [OPTION]... [DIR]\n"
    "Opens a file-open dialog in the terminal, in the host directory DIR (default:\n"
    "the root of the current drive), and prints the chosen file's full DOS path in\n"
    "upper case. A file as DIR starts in its directory with its DOS name in the\n"
    "name field. When the dialog is cancelled it prints an empty line (nothing at\n"
    "all with -0).\n"
    "\n"
    "  -m, --mask=MASK        list the files that match MASK (default *.*): at most\n"
    "                         12 letters, digits and . - * ?; a plain name is\n"
    "                         offered as it is\n"
    "  -t, --title=TITLE      the dialog's title (default \"Datei \xC3\xB6"
    "ffnen\"): at most\n"
    "                         40 characters of code page 437\n"
    "      --host-path        print the host path of the chosen file instead (of a\n"
    "                         new file, where the dialog would create it); a mask,\n"
    "                         a device or a link out of its drive is an error\n"
    "  -0, --print0           end the output with a NUL instead of a newline\n"
    "      --cancel-status=N  exit with status N (0-255) on a cancel\n"
    "      --no-mouse         leave the mouse to the terminal (its own text selection)\n"
    "      --terminal-colours use the terminal's own 16 colours, not the DOS palette\n"
    "      --long-names       show the host name of the highlighted entry (the long\n"
    "                         name behind an 8.3 name) under the directory\n"
    "      --accessible       keep the cursor visible on what has the focus, for\n"
    "                         screen readers and braille displays\n"
    "  -h, --help             show this help and exit\n"
    "      --version          show the version and exit\n"
    "\n"
    "Examples:\n"
    "  fileopen ~/Documents                       start in a host directory\n"
    "  fileopen --mask='*.TXT' --title=Textdatei  text files only, with a title\n"
    "  f=$(fileopen --host-path) && [ -n \"$f\" ] && vim \"$f\"\n"
    "  fileopen --host-path -0 . | xargs -0 -r wc -c\n"
    "  f=$(fileopen --cancel-status=3); [ $? -eq 3 ] && echo cancelled\n"
    "\n"
    "Keys: Tab and Shift+Tab move the focus; Up, Down, Home and End scroll the\n"
    "lists; Enter takes a file, enters a directory or drive, applies a mask with\n"
    "* or ?, or accepts; Esc cancels.\n"
    "Mouse: a click moves the focus and the highlight, a double click acts as\n"
    "Enter, the wheel scrolls a list; Shift+drag selects text in most terminals.\n"
    "Environment: DOSDRIVES (drive table, default C=/ and D=$HOME), TEMP, TMP,\n"
    "DOSLINKS, COMSPEC, ESCDELAY, NO_COLOR, TERM, COLORTERM and the locale.\n"
    "Exit status: 0 chosen or cancelled, N after a cancel with --cancel-status=N,\n"
    "1 error report (out of memory too), a --host-path choice with no host file or\n"
    "output that could not be written, 2 usage error, bad DIR, DOSDRIVES or COMSPEC,\n"
    "or no terminal, 128+N ended by signal N. See fileopen(1).\n";

// Writes what a request other than the dialog prints; 1 when it cannot be written.
int printAndEnd(std::string_view text) {
    fileopen::writeToStandardOutput(text);
    return fileopen::reportedOutputProblem("fileopen", "") ? statusError : 0;
}

// What goes to standard output for the choice: the DOS path (or the host path)
// and its end, a newline or with -0 a NUL; nothing at all for a cancel with -0.
std::string outputFor(const std::optional<fileopen::Choice>& choice,
                      const FileopenCommandLine& options, bool outputIsTerminal) {
    if (!choice) {
        return options.print0 ? "" : "\n";
    }
    std::string text = choice->dosPathUtf8;
    if (options.printHostPath) {
        // Host names may hold any byte: on a terminal a name cannot send it a control
        // sequence; redirected output keeps the bytes a script needs.
        text = outputIsTerminal ? fileopen::shownOnTerminal(choice->hostPath) : choice->hostPath;
    }
    return text + (options.print0 ? '\0' : '\n');
}

// Says what went wrong on standard error, "fileopen: <message>"; returns the status.
int reportFailure(const std::string& message, int status) {
    fileopen::writeToStandardError("fileopen: " + message + "\n");
    return status;
}

// The dialog through chooseFile's steps, and what the choice (or the failure) ends
// the program with.
int runDialog(fileopen::DosMachine& dos, const FileopenCommandLine& options) {
    const bool outputIsTerminal = isatty(STDOUT_FILENO) == 1;
    // On a terminal the final screen shows the path; printed output comes after it.
    fileopen::ChooseOptions dialog = options.dialog;
    dialog.leaveFinalScreen = outputIsTerminal && !options.printHostPath && !options.print0;
    std::optional<fileopen::Choice> choice;
    try {
        choice = fileopen::chooseFileOn(dos, dialog);
    } catch (const fileopen::FatalError& failure) {
        // The report stays on the screen where the final screen is left.
        return dialog.leaveFinalScreen ? statusError : reportFailure(failure.what(), statusError);
    } catch (const fileopen::TerminationRequest& request) {
        return statusSignalBase + request.signal();
    } catch (const fileopen::ScratchDirectoryError& failure) {
        return reportFailure(failure.what(), statusError);
    } catch (const fileopen::DriveTableError& failure) {
        return reportFailure(failure.what(), statusUsage);
    } catch (const fileopen::OptionError& failure) {
        return reportFailure(failure.what(), statusUsage);
    } catch (const fileopen::NoTerminalError& failure) {
        return reportFailure(failure.what(), statusUsage);
    } catch (const fileopen::Error& failure) {
        // Such as memory that ran out before the dialog took the terminal.
        return reportFailure(failure.what(), statusError);
    }
    const int status = choice ? 0 : options.cancelStatus;
    if (dialog.leaveFinalScreen) {
        return status;
    }
    if (choice && options.printHostPath && choice->hostPath.empty()) {
        // A mask, a device or a link out of its drive: no file a script could open
        // or create, which an empty line would pass off as a cancel.
        return reportFailure(fileopen::shownOnTerminal(choice->dosPathUtf8) +
                                 " names no host file (a mask, a device, a link out of its "
                                 "drive, or not a valid DOS name)",
                             statusError);
    }
    fileopen::writeToStandardOutput(outputFor(choice, options, outputIsTerminal));
    return fileopen::reportedOutputProblem("fileopen", "the result") ? statusError : status;
}

}  // namespace

int main(int argc, char** argv) {
    const FileopenCommandLine options =
        fileopen::parseFileopenCommandLine(std::vector<std::string>(argv, argv + argc));
    if (!options.usageError.empty()) {
        return reportFailure(options.usageError, statusUsage);
    }
    if (options.request == fileopen::Request::Help) {
        return printAndEnd(helpText);
    }
    if (options.request == fileopen::Request::Version) {
        return printAndEnd("fileopen " FILEOPEN_VERSION_STRING "\n");
    }
    // Found before the dialog rather than after, so that no choice is lost.
    if (!fileopen::standardOutputIsOpen()) {
        return reportFailure("standard output is closed", statusError);
    }
    std::optional<fileopen::DosMachine> dos;
    try {
        dos.emplace(fileopen::machineFor(options.dialog));
    } catch (const fileopen::DriveTableError& failure) {
        return reportFailure(failure.what(), statusUsage);
    } catch (const fileopen::Error& failure) {
        return reportFailure(failure.what(), statusError);
    }
    // Every listing is made by the interpreter: one that cannot be started is
    // named here, before the terminal is taken, rather than as error 5 over it.
    if (const std::optional<std::string> problem = fileopen::interpreterProblem(*dos)) {
        return reportFailure(*problem, statusUsage);
    }
    const int status = runDialog(*dos, options);
    // The terminal is given back and the output written: end here rather than
    // free the DOS machine's cached listings entry by entry, which only delays
    // the shell prompt after a large directory.
    std::exit(status);
}
