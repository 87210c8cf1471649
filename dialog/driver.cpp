// The dialog operation: its start sequence, the rebuild, the dispatcher loop and the exits.
#include <algorithm>
#include <random>
#include <string>
#include <string_view>

#include "dialog/dialog.h"
#include "fileopen/fileopen.h"
#include "platform/ascii.h"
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
ChosenTempDir chosenTempDir(const DosMachine& dos) {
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
    throw ScratchDirectoryError(chosen.variable, chosen.value, errorReportText(lastError));
}

// The caller's start directory becomes the current directory of its drive and that
// drive the current one, as a program that changed there itself would leave them.
// A directory that cannot be entered leaves the dialog where the probe left it.
void enterStartDirectory(Dialog& dialog, const std::string& startDirectory) {
    if (startDirectory.size() < 2 || startDirectory[1] != ':') {
        return;
    }
    lastError = 0;
    dialog.dos.changeDirectory(startDirectory);
    if (lastError != 0) {
        return;
    }
    hideCommandOutput(dialog);
    dialog.dos.runCommand(startDirectory.substr(0, 2));
}

void exitDialog(Dialog& dialog) {
    deleteTempFiles(dialog);
    dialog.dos.removeDirectory(dialog.scratchDir);
}

void dispatchFileList(Dialog& dialog) {
    if (dialog.fileCount == 0) {
        dialog.state = dialog.previousState == DialogState::NameField ? DialogState::DirList
                                                                      : DialogState::NameField;
        return;
    }
    dialog.previousState = DialogState::FileList;
    fileListHandler(dialog);
}

// One pass of the dispatcher; false once the dialog has left.
bool dispatch(Dialog& dialog) {
    switch (dialog.state) {
        case DialogState::Cancel:
            exitDialog(dialog);
            return false;
        case DialogState::ApplyMask:
            dialog.state = DialogState::NameField;
            relist(dialog);
            return true;
        case DialogState::Accept:
            dialog.dialogResult =
                upperCase(dialog.currentPath + withoutTrailingBlanks(dialog.nameText));
            exitDialog(dialog);
            return false;
        case DialogState::NameField:
            dialog.previousState = DialogState::NameField;
            nameFieldHandler(dialog);
            return true;
        case DialogState::FileList:
            dispatchFileList(dialog);
            return true;
        case DialogState::DirList:
            dialog.previousState = DialogState::DirList;
            dirListHandler(dialog);
            return true;
        case DialogState::OkButton:
            dialog.previousState = DialogState::OkButton;
            okButtonHandler(dialog);
            return true;
        case DialogState::CancelButton:
            dialog.previousState = DialogState::CancelButton;
            cancelButtonHandler(dialog);
            return true;
        case DialogState::DirChanged:
            dialog.state = DialogState::DirList;
            relist(dialog);
            return true;
    }
    return true;
}

// Sends the screen output of the commands the dialog runs to its console for the
// length of the call, and nowhere once the call has ended.
class CommandOutputOnConsole {
  public:
    CommandOutputOnConsole(DosMachine& dos, Console& console) : dos_(dos) {
        dos_.setScreenOutput(
            [&console](std::string_view text) { console.writeCommandOutput(text); });
    }
    CommandOutputOnConsole(const CommandOutputOnConsole&) = delete;
    CommandOutputOnConsole& operator=(const CommandOutputOnConsole&) = delete;
    ~CommandOutputOnConsole() {
        dos_.setScreenOutput([](std::string_view) {});
    }

  private:
    DosMachine& dos_;
};

}  // namespace

ScratchDirectoryError::ScratchDirectoryError(const std::string& variable,
                                             const std::string& tempDir, const std::string& reason)
    : Error("cannot create a private scratch directory in " +
            (variable.empty() ? tempDir : variable + "=" + tempDir) + ": " + reason),
      variable_(variable),
      tempDir_(tempDir),
      reason_(reason) {}

void deleteTempFiles(Dialog& dialog) {
    dialog.dos.deleteFile(dialog.tempFiles.fileRecords);
    dialog.dos.deleteFile(dialog.tempFiles.dirRecords);
    dialog.dos.deleteFile(dialog.tempFiles.fileListing);
    dialog.dos.deleteFile(dialog.tempFiles.dirListing);
}

void relist(Dialog& dialog) {
    buildRecordFiles(dialog);
    drawFrame(dialog);
    dialog.pane = ListPane{};
    drawFileList(dialog);
    dialog.pane.cursor = 0;
    dialog.pane.firstShown = 0;
    drawDirList(dialog);
    showCurrentDirectory(dialog);
}

std::string fileOpenDialog(Console& console, DosMachine& dos, const std::string& title,
                           std::string& mask) {
    return fileOpenDialog(console, dos, title, mask, "");
}

std::string fileOpenDialog(Console& console, DosMachine& dos, const std::string& title,
                           std::string& mask, const std::string& startDirectory) {
    Dialog dialog{console, dos, title, mask};
    switchOnErrorTrap();
    const CommandOutputOnConsole commandOutput(dos, console);
    dialog.nameText = mask;
    dialog.nameLength = static_cast<int>(mask.size());
    dialog.state = DialogState::NameField;
    dialog.colours = DialogColours{};
    dialog.layout = DialogLayout{};
    const ChosenTempDir chosen = chosenTempDir(dos);
    dialog.tempDir = tempDirFrom(chosen.value);
    checkCommandLineRoom(dialog, chosen);
    makeScratchDirectory(dialog, chosen);
    dialog.tempFiles = tempFilesIn(dialog.scratchDir);
    try {
        showCurrentDirectory(dialog);
        probeDrives(dialog);
        enterStartDirectory(dialog, startDirectory);
        relist(dialog);
        while (dispatch(dialog)) {
        }
    } catch (const TerminationRequest&) {
        // Asked to end while waiting for a key: leave nothing behind.
        exitDialog(dialog);
        throw;
    } catch (const FatalError&) {
        // The dialog stays on the screen and the drives where it left them, but
        // the private directory goes with whatever it holds.
        dos.removePrivateDirectory(dialog.scratchDir);
        throw;
    }
    return dialog.dialogResult;
}

}  // namespace fileopen
