// The working directory: kept as currentPath and shown in the dialog; and the drive
// list, probed once per DOS machine.
#include <string>

#include "dialog/dialog.h"
#include "platform/doserrors.h"

namespace fileopen {

namespace {

constexpr std::size_t shownWidth = 36;

// A directory too long for its row: drive, "...", and the last 30 characters.
std::string shownDirectory(const std::string& cdLine) {
    if (cdLine.size() <= shownWidth) {
        return cdLine;
    }
    return cdLine.substr(0, 3) + "..." + cdLine.substr(cdLine.size() - 30);
}

}  // namespace

void showCurrentDirectory(Dialog& dialog) {
    DosServices& dos = dialog.dos;
    dos.runCommand("CD >" + dialog.tempFiles.dirListing);
    const int file = dos.openForReading(dialog.tempFiles.dirListing).value_or(0);
    // When the CD output holds no line, currentPath and the shown directory stay.
    if (const auto item = dos.readItem(file)) {
        dialog.cdLine = *item;
        const std::string directory = dos.getCurrentDirectory().value_or("");
        dialog.currentPath = dialog.cdLine.substr(0, 3) + directory;
        if (dialog.currentPath.size() > 3) {
            dialog.currentPath += "\\";
        }
    }
    dialog.console.locate(dialog.layout.top + 4, dialog.layout.left + 2);
    dialog.console.printText(shownDirectory(dialog.cdLine));
    dos.closeFile(file);
    dos.deleteFile(dialog.tempFiles.dirListing);
}

void probeDrives(Dialog& dialog) {
    DosServices& dos = dialog.dos;
    if (!dos.driveLetters().empty()) {
        return;
    }
    std::string driveLetters = "A";
    int& lastError = dos.errorTrap.lastError;
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        lastError = 0;
        dos.changeDirectory(std::string(1, letter) + ":\\");
        if (lastError == 0 || lastError == dosError::deviceIoError) {
            driveLetters += letter;
        }
    }
    lastError = 0;
    dos.setDriveLetters(std::move(driveLetters));
}

}  // namespace fileopen
