#include "fileopen/choosefile.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "dialog/dialog.h"
#include "fileopen/cp437.h"
#include "fileopen/errors.h"
#include "fileopen/terminal.h"
#include "main/choosefile.h"
#include "main/dialogoptions.h"
#include "main/programsequence.h"
#include "platform/console/errorreport.h"
#include "platform/dos/drivetable.h"

namespace fileopen {

namespace {

std::string workingDirectory() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::current_path(error);
    return error ? std::string() : path.string();
}

}  // namespace

DosMachine machineFor(const ChooseOptions& options) {
    if (options.driveTable.empty()) {
        return DosMachine::fromHost();
    }
    return DosMachine(checkedDriveTable(options.driveTable), hostEnvironment(), workingDirectory());
}

std::optional<Choice> chooseFileOn(DosMachine& dos, const ChooseOptions& options) {
    DialogCall call;
    call.title = dialogTitle(options.title);
    call.mask = dialogMask(options.mask);
    if (!options.startDirectory.empty()) {
        call.startDirectory = startDirectoryOf(dos, options.startDirectory);
    }
    checkTempDirectory(dos, call.mask, options.driveTable.empty() ? "DOSDRIVES" : "drive table");
    TerminalOptions terminal;
    terminal.mouse = options.mouse;
    const std::unique_ptr<TerminalConsole> console = TerminalConsole::open(terminal);
    std::string dosPath;
    try {
        dosPath = runProgramSequence(*console, dos, call);
    } catch (const FatalError& failure) {
        // The report over the dialog, as the error trap leaves it.
        writeErrorReport(*console, failure.code());
        console->close(options.leaveFinalScreen);
        throw;
    }
    // Any other failure gives the terminal back as the console is destroyed.
    console->close(options.leaveFinalScreen);
    if (dosPath.empty()) {
        return std::nullopt;
    }
    Choice choice;
    choice.dosPathUtf8 = cp437ToUtf8(dosPath);
    choice.hostPath = dos.hostPathOf(dosPath).value_or("");
    choice.dosPath = std::move(dosPath);
    return choice;
}

std::optional<Choice> chooseFile(const ChooseOptions& options) {
    DosMachine dos = machineFor(options);
    return chooseFileOn(dos, options);
}

}  // namespace fileopen
