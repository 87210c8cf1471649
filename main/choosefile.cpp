#include "fileopen/choosefile.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <system_error>

#include "dialog/dialog.h"
#include "dialog/dialogclaim.h"
#include "fileopen/cp437.h"
#include "fileopen/errors.h"
#include "fileopen/terminal.h"
#include "main/choosefile.h"
#include "main/dialogoptions.h"
#include "main/interpretercheck.h"
#include "main/programsequence.h"
#include "platform/console/errorreport.h"
#include "platform/dos/drivetable.h"
#include "platform/errortrap.h"

namespace fileopen {

namespace {

// The working directory, "" when it cannot be told. Through getcwd rather than
// std::filesystem, which would bring the C++ locales into the program's memory.
std::string workingDirectory() {
    const std::unique_ptr<char, decltype(&std::free)> path(getcwd(nullptr, 0), &std::free);
    return path != nullptr ? std::string(path.get()) : std::string();
}

// Memory that ran out outside the dialog, where no report is on the screen: the
// failure says it.
[[noreturn]] void outOfMemory() {
    throw Error(errorReportText(dosError::outOfMemory));
}

}  // namespace

DosMachine machineFor(const ChooseOptions& options) {
    try {
        if (options.driveTable.empty()) {
            return DosMachine::fromHost();
        }
        return DosMachine(checkedDriveTable(options.driveTable), hostEnvironment(),
                          workingDirectory());
    } catch (const std::bad_alloc&) {
        outOfMemory();
    } catch (const std::length_error&) {
        outOfMemory();
    }
}

namespace {

// chooseFileOn once the dialog is this thread's.
std::optional<Choice> chooseOnTerminal(DosMachine& dos, const ChooseOptions& options) {
    DialogCall call;
    call.title = dialogTitle(options.title);
    call.mask = dialogMask(options.mask);
    const std::string driveTable = options.driveTable.empty() ? "DOSDRIVES" : "drive table";
    if (!options.startDirectory.empty()) {
        StartPlace start = startPlaceOf(dos, options.startDirectory, driveTable);
        call.startDirectory = std::move(start.directory);
        call.startName = std::move(start.name);
    }
    call.longNames = options.longNames;
    checkTempDirectory(dosServices(dos), call.mask, driveTable);
    // The dialog lists through the interpreter COMSPEC names: one it cannot start
    // is said before the terminal is taken, not as error 5 over the dialog.
    if (const std::optional<std::string> problem = interpreterProblem(dos)) {
        throw Error(*problem);
    }
    TerminalOptions terminal;
    terminal.mouse = options.mouse;
    terminal.terminalColours = options.terminalColours;
    terminal.showCursor = options.accessible;
    const std::unique_ptr<TerminalConsole> console = TerminalConsole::open(terminal);
    std::optional<Choice> choice;
    try {
        std::string dosPath = runProgramSequence(*console, dos, call);
        if (!dosPath.empty()) {
            choice.emplace();
            choice->dosPathUtf8 = cp437ToUtf8(dosPath);
            choice->hostPath = dos.hostPathOf(dosPath).value_or("");
            choice->dosPath = std::move(dosPath);
        }
    } catch (const FatalError& failure) {
        // The report over the dialog, as the error trap leaves it.
        writeErrorReport(*console, failure.code());
        console->close(options.leaveFinalScreen);
        throw;
    }
    // Any other failure gives the terminal back as the console is destroyed.
    console->close(options.leaveFinalScreen);
    return choice;
}

}  // namespace

std::optional<Choice> chooseFileOn(DosMachine& dos, const ChooseOptions& options) {
    // Taken before anything else, so that a second dialog at once touches nothing.
    const DialogClaim claim;
    try {
        return chooseOnTerminal(dos, options);
    } catch (const std::bad_alloc&) {
        // Memory that runs out in the dialog is its fatal failure 7; this is what ran
        // out before the terminal was taken or after the dialog left it.
        outOfMemory();
    } catch (const std::length_error&) {
        outOfMemory();
    }
}

std::optional<Choice> chooseFile(const ChooseOptions& options) {
    DosMachine dos = machineFor(options);
    return chooseFileOn(dos, options);
}

}  // namespace fileopen
