#include "main/programsequence.h"

#include "dialog/dialog.h"
#include "fileopen/fileopendialog.h"

namespace fileopen {

std::string runProgramSequence(Console& console, DosMachine& dos, const DialogCall& call) {
    console.setTextMode(0);
    console.setColour(7, 0);
    console.clearScreen();
    // A copy: the dialog stores the mask the user applies into it.
    std::string mask = call.mask;
    std::string result = fileOpenDialogAt(console, dos, call.title, mask,
                                          {call.startDirectory, call.startName}, {call.longNames});
    console.setColour(7, 0);
    console.clearScreen();
    console.printLine(result);
    return result;
}

}  // namespace fileopen
