// The dialog operation: its start sequence, the rebuild, the dispatcher loop and the exits.
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "dialog/dialog.h"
#include "dialog/dialogclaim.h"
#include "fileopen/fileopendialog.h"
#include "platform/ascii.h"
#include "platform/doserrors.h"

namespace fileopen {

namespace {

// The caller's start directory becomes the current directory of its drive and that
// drive the current one, as a program that changed there itself would leave them.
// A directory that cannot be entered leaves the dialog where the probe left it.
// True when it was entered.
bool enterStartDirectory(Dialog& dialog, const std::string& startDirectory) {
    if (startDirectory.size() < 2 || startDirectory[1] != ':') {
        return false;
    }
    dialog.dos.errorTrap.lastError = 0;
    dialog.dos.changeDirectory(startDirectory);
    if (dialog.dos.errorTrap.lastError != 0) {
        return false;
    }
    hideCommandOutput(dialog);
    dialog.dos.runCommand(startDirectory.substr(0, 2));
    return true;
}

// The caller's start name, in the start directory, replaces the mask in the name
// field, as a name taken from the file list does.
void takeStartName(Dialog& dialog, const std::string& name) {
    dialog.nameText = name;
    dialog.nameLength = static_cast<int>(name.size());
}

void exitDialog(Dialog& dialog) {
    deleteTempFiles(dialog);
    dialog.dos.removeDirectory(dialog.scratchDir);
}

// A focus stop: its handler runs, or a stop that cannot take the focus is
// passed over without touching previousState.
void dispatchFocus(Dialog& dialog, void (*handler)(Dialog&)) {
    const DialogState stop = dialog.state;
    if (!takesFocus(dialog, stop)) {
        dialog.state = stopPast(stop, dialog.previousState);
        return;
    }
    dialog.previousState = stop;
    handler(dialog);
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
            dispatchFocus(dialog, nameFieldHandler);
            return true;
        case DialogState::FileList:
            dispatchFocus(dialog, fileListHandler);
            return true;
        case DialogState::DirList:
            dispatchFocus(dialog, dirListHandler);
            return true;
        case DialogState::OkButton:
            dispatchFocus(dialog, okButtonHandler);
            return true;
        case DialogState::CancelButton:
            dispatchFocus(dialog, cancelButtonHandler);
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
    CommandOutputOnConsole(DosServices& dos, Console& console) : dos_(dos) {
        dos_.setScreenOutput(
            [&console](std::string_view text) { console.writeCommandOutput(text); });
    }
    CommandOutputOnConsole(const CommandOutputOnConsole&) = delete;
    CommandOutputOnConsole& operator=(const CommandOutputOnConsole&) = delete;
    ~CommandOutputOnConsole() {
        dos_.setScreenOutput([](std::string_view) {});
    }

  private:
    DosServices& dos_;
};

// The cursor each focused stop places goes with the dialog, however it leaves.
class CursorGoesWithDialog {
  public:
    explicit CursorGoesWithDialog(Console& console) : console_(console) { console_.hideCursor(); }
    CursorGoesWithDialog(const CursorGoesWithDialog&) = delete;
    CursorGoesWithDialog& operator=(const CursorGoesWithDialog&) = delete;
    ~CursorGoesWithDialog() { console_.hideCursor(); }

  private:
    Console& console_;
};

// The dialog from its scratch directory to its exit. Memory that runs out in a
// step, in the dialog's own records and strings or in a DOS service it calls, is
// that step's failure with the code for it, which the error trap does not pass over.
void runSteps(Dialog& dialog, const DialogStart& start) {
    try {
        setUpScratchDirectory(dialog);
        showCurrentDirectory(dialog);
        probeDrives(dialog);
        if (enterStartDirectory(dialog, start.directory) && !start.name.empty()) {
            takeStartName(dialog, start.name);
        }
        relist(dialog);
        while (dispatch(dialog)) {
        }
    } catch (const std::bad_alloc&) {
        dialog.dos.errorTrap.report(dosError::outOfMemory);
    } catch (const std::length_error&) {
        dialog.dos.errorTrap.report(dosError::outOfMemory);
    }
}

}  // namespace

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
    return fileOpenDialogAt(console, dos, title, mask, {startDirectory, ""});
}

std::string fileOpenDialogAt(Console& console, DosMachine& dos, const std::string& title,
                             std::string& mask, const DialogStart& start,
                             const DialogExtras& extras) {
    const DialogClaim claim;
    Dialog dialog{console, dosServices(dos), title, mask};
    dialog.dos.errorTrap.on = true;
    const CommandOutputOnConsole commandOutput(dialog.dos, console);
    const CursorGoesWithDialog cursor(console);
    dialog.nameText = mask;
    dialog.nameLength = static_cast<int>(mask.size());
    dialog.state = DialogState::NameField;
    dialog.colours = DialogColours{};
    dialog.layout = DialogLayout{};
    dialog.longNames = extras.longNames;
    try {
        runSteps(dialog, start);
    } catch (const TerminationRequest&) {
        // Asked to end while waiting for a key: leave nothing behind.
        exitDialog(dialog);
        throw;
    } catch (const FatalError&) {
        // The dialog stays on the screen and the drives where it left them, but
        // the private directory goes with whatever it holds.
        dialog.dos.removePrivateDirectory(dialog.scratchDir);
        throw;
    }
    return dialog.dialogResult;
}

}  // namespace fileopen
