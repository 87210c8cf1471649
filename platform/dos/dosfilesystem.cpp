#include "platform/dos/dosfilesystem.h"

#include "platform/ascii.h"

namespace fileopen {

Drive* DosFileSystem::findDrive(char letter) {
    letter = upperCase(letter);
    for (Drive& drive : drives) {
        if (drive.letter == letter) {
            return &drive;
        }
    }
    return nullptr;
}

}  // namespace fileopen
