// The scratch directory: tempDir from the environment, the private directory made
// in it, and the four scratch files' paths there.
#include <algorithm>
#include <random>
#include <string>

#include "dialog/dialog.h"
#include "fileopen/errors.h"
#include "platform/dos/interpreter.h"
#include "platform/errortrap.h"

namespace fileopen {

namespace {

// Characters of the private directory's name: short, since the command lines
// that name the scratch files have room for 124 characters only.
constexpr std::size_t scratchNameLength = 6;

struct ChosenTempDir {
    std::string variable;  // "TEMP", "TMP", or "" for the built-in "C:\"
    std::string value;
};

// The temporary directory as the user set it: TEMP, else TMP, else "C:\".
ChosenTempDir chosenTempDir(const DosServices& dos) {
    for (const char* variable : {"TEMP", "TMP"}) {
        if (std::string value = dos.environmentValue(variable); !value.empty()) {
            return {variable, std::move(value)};
        }
    }
    return {"", "C:\\"};
}

// tempDir: a value longer than 3 characters gets a "\", whatever it ends in.
std::string tempDirFrom(const std::string& chosen) {
    return chosen.size() > 3 ? chosen + "\\" : chosen;
}

// The scratch files' paths in the private directory `scratchDir`.
TempFiles tempFilesIn(const std::string& scratchDir) {
    const std::string prefix = scratchDir + "\\";
    return {.fileRecords = prefix + "dummy1.tmp",
            .dirRecords = prefix + "dummy2.tmp",
            .fileListing = prefix + "dummy3.tmp",
            .dirListing = prefix + "dummy4.tmp"};
}

// The longest command line the dialog runs lists the files of a typed mask into
// a scratch file; it must fit the interpreter's limit. The scratch directory is
// not made yet: a name of its length stands in for it.
void checkCommandLineRoom(const Dialog& dialog, const ChosenTempDir& chosen) {
    const std::string mask(std::max(longestName, dialog.mask.size()), '?');
    const std::string scratchDir = dialog.tempDir + std::string(scratchNameLength, 'X');
    const std::size_t longest =
        fileListingCommand(mask, tempFilesIn(scratchDir).fileListing).size();
    if (longest <= longestCommandLine) {
        return;
    }
    const std::size_t room = longestCommandLine - (longest - dialog.tempDir.size());
    throw ScratchDirectoryError(
        chosen.variable, chosen.value,
        "its DOS path is " + std::to_string(dialog.tempDir.size()) +
            " characters long, and the dialog's command lines leave room for " +
            std::to_string(room));
}

std::string randomDirectoryName() {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::uniform_int_distribution<int> pick(0, sizeof(alphabet) - 2);
    std::string name;
    for (std::size_t i = 0; i < scratchNameLength; ++i) {
        name += alphabet[pick(random)];
    }
    return name;
}

// The scratch files live in a new directory of their own inside tempDir, made
// exclusively and for this user only, so that no other user's file is read,
// written or deleted and two dialogs at once do not meet.
void makeScratchDirectory(Dialog& dialog, const ChosenTempDir& chosen) {
    constexpr int attempts = 8;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::string dir = dialog.tempDir + randomDirectoryName();
        if (dialog.dos.makePrivateDirectory(dir)) {
            dialog.scratchDir = dir;
            return;
        }
    }
    throw ScratchDirectoryError(chosen.variable, chosen.value,
                                errorReportText(dialog.dos.errorTrap.lastError));
}

}  // namespace

ScratchDirectoryError::ScratchDirectoryError(const std::string& variable,
                                             const std::string& tempDir, const std::string& reason)
    : Error("cannot create a private scratch directory in " +
            (variable.empty() ? tempDir : variable + "=" + tempDir) + ": " + reason),
      variable_(variable),
      tempDir_(tempDir),
      reason_(reason) {}

void setUpScratchDirectory(Dialog& dialog) {
    const ChosenTempDir chosen = chosenTempDir(dialog.dos);
    dialog.tempDir = tempDirFrom(chosen.value);
    checkCommandLineRoom(dialog, chosen);
    makeScratchDirectory(dialog, chosen);
    dialog.tempFiles = tempFilesIn(dialog.scratchDir);
}

}  // namespace fileopen
