#include "main/entry.h"

#include "fileopen/fileopen.h"

namespace fileopen {

std::string runEntry(Console& console, DosMachine& dos, const EntryDialog& dialog) {
    console.setTextMode(0);
    console.setColour(7, 0);
    console.clearScreen();
    // A copy: the dialog stores the mask the user applies into it.
    std::string mask = dialog.mask;
    std::string result = fileOpenDialog(console, dos, dialog.title, mask, dialog.startDirectory);
    console.setColour(7, 0);
    console.clearScreen();
    console.printLine(result);
    return result;
}

}  // namespace fileopen
