// The file-open dialog on a console and a DOS machine of the program's own, which
// it may open as often as it likes.
#pragma once

#include <string>

#include "fileopen/api.h"
#include "fileopen/console.h"
#include "fileopen/dosmachine.h"

namespace fileopen {

// Runs the file-open dialog and returns the chosen file's full DOS path in upper
// case, or "" when the user cancelled. `mask` is the working mask ("*.*"); a mask
// the user applies in the dialog is stored back into it. Drive and directory
// changes made in the dialog stay in force afterwards. A failure the error trap
// does not pass over throws FatalError (memory that runs out in the dialog is
// code 7); the scratch directory cannot be made, ScratchDirectoryError
// (DriveTableError when the drive that would hold it has no host directory); a
// termination signal, TerminationRequest. One dialog runs at a time in a
// process: called while another thread's dialog runs, it throws Error at once.
FILEOPEN_API std::string fileOpenDialog(Console& console, DosMachine& dos, const std::string& title,
                                        std::string& mask);

// The same dialog entered in `startDirectory`, a DOS directory path such as
// "D:\DOCS" ("" for none): after the first call's drive probe has set every drive
// to its root, and before anything is listed, its drive becomes the current drive
// and it the current directory there.
FILEOPEN_API std::string fileOpenDialog(Console& console, DosMachine& dos, const std::string& title,
                                        std::string& mask, const std::string& startDirectory);

}  // namespace fileopen
