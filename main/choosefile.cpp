#include "fileopen/choosefile.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <system_error>

#include "fileopen/cp437.h"
#include "fileopen/errors.h"
#include "fileopen/terminal.h"
#include "main/choosefile.h"
#include "main/dialogoptions.h"
#include "main/entry.h"
#include "platform/console/errorreport.h"

namespace fileopen {

namespace {

// A table given in code holds letters A to Z, each once, with absolute directories.
DriveTable checkedDriveTable(DriveTable table) {
    std::array<bool, 26> seen{};
    for (const DriveMapping& mapping : table) {
        const std::string drive = std::string(1, mapping.letter) + ":";
        if (mapping.letter < 'A' || mapping.letter > 'Z') {
            throw DriveTableError("drive table: the letter of a drive is not one of A to Z");
        }
        if (mapping.hostDirectory.empty() || mapping.hostDirectory.front() != '/') {
            throw DriveTableError("drive table: drive " + drive +
                                  " has no absolute host directory");
        }
        if (seen[static_cast<std::size_t>(mapping.letter - 'A')]) {
            throw DriveTableError("drive table: drive " + drive + " is given twice");
        }
        seen[static_cast<std::size_t>(mapping.letter - 'A')] = true;
    }
    std::sort(table.begin(), table.end(),
              [](const DriveMapping& a, const DriveMapping& b) { return a.letter < b.letter; });
    return table;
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
    EntryDialog dialog;
    dialog.title = dialogTitle(options.title);
    dialog.mask = dialogMask(options.mask);
    if (!options.startDirectory.empty()) {
        dialog.startDirectory = startDirectoryOf(dos, options.startDirectory);
    }
    const std::unique_ptr<TerminalConsole> console = TerminalConsole::open();
    std::string dosPath;
    try {
        dosPath = runEntry(*console, dos, dialog);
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
