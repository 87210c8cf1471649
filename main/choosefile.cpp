#include "fileopen/choosefile.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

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

// The reason a host directory cannot hold the dialog's scratch directory, or "".
std::string unusableBecause(const DosMachine& dos, const std::string& directory) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(directory, error);
    if (!std::filesystem::exists(status)) {
        return "no such directory";
    }
    if (!std::filesystem::is_directory(status)) {
        return "not a directory";
    }
    if (access(directory.c_str(), W_OK | X_OK) != 0) {
        return "not writable";
    }
    if (!dos.dosPathOf(directory)) {
        return "it lies on none of the drives";
    }
    return "";
}

// TEMP, else TMP, when it names a host directory: one that cannot be used is
// refused before anything is drawn, naming the variable, the directory and why.
void checkTemporaryDirectory(const DosMachine& dos) {
    for (const char* variable : {"TEMP", "TMP"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') {
            continue;
        }
        if (*value == '/') {
            if (const std::string reason = unusableBecause(dos, value); !reason.empty()) {
                throw ScratchDirectoryError(variable, value, reason);
            }
        }
        return;
    }
}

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
    checkTemporaryDirectory(dos);
    TerminalOptions terminal;
    terminal.mouse = options.mouse;
    terminal.terminalColours = options.terminalColours;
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
