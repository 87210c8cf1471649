// fileopen: a text-mode file-open dialog.
//
// A program makes a console (platform/terminal.h) and a DOS machine
// (platform/dosmachine.h) once, then calls fileOpenDialog as often as it likes.
#pragma once

#include <string>

#include "dialog/scratch.h"
#include "main/errortrap.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/dosmachine.h"
#include "platform/drives.h"
#include "platform/signals.h"
#include "platform/terminal.h"

namespace fileopen {

// Runs the file-open dialog and returns the chosen file's full DOS path in upper
// case, or "" when the user cancelled. `mask` is the working mask ("*.*"); a mask
// the user applies in the dialog is stored back into it. Drive and directory
// changes made in the dialog stay in force afterwards. A failure the error trap
// does not pass over throws FatalError.
std::string fileOpenDialog(Console& console, DosMachine& dos, const std::string& title,
                           std::string& mask);

}  // namespace fileopen
