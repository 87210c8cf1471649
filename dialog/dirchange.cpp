// Enter in the directory pane: into a subdirectory, up to the parent, or to the
// root of another drive.
#include <string>

#include "dialog/dialog.h"

namespace fileopen {

namespace {

void runHidden(Dialog& dialog, const std::string& commandLine) {
    hideCommandOutput(dialog);
    dialog.dos.runCommand(commandLine);
}

void changeToDrive(Dialog& dialog, char letter) {
    const std::string drive(1, letter);
    dialog.dos.errorTrap.lastError = 0;
    dialog.dos.changeDirectory(drive + ":\\");
    if (dialog.dos.errorTrap.lastError > 0) {
        return;  // the drive cannot be used; nothing runs
    }
    runHidden(dialog, drive + ":");
    runHidden(dialog, "CD\\");
}

}  // namespace

void changeToEntry(Dialog& dialog) {
    const std::string& name = dialog.selectedName;
    if (name.rfind('[', 0) == 0) {
        changeToDrive(dialog, name.size() > 2 ? name[2] : ' ');
    } else if (name.rfind("..", 0) == 0) {
        runHidden(dialog, "CD..");
    } else {
        runHidden(dialog, "CD " + name);
    }
    dialog.state = DialogState::DirChanged;
}

}  // namespace fileopen
