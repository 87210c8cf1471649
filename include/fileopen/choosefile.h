// The one call: the file-open dialog in the user's terminal, as the fileopen
// program shows it, and the chosen file.
#pragma once

#include <optional>
#include <string>

#include "fileopen/api.h"
#include "fileopen/drivetable.h"

namespace fileopen {

struct ChooseOptions {
    // The title bar, in UTF-8: at most 40 characters, all in code page 437.
    std::string title =
        "Datei \xC3\xB6"
        "ffnen";
    // The files listed, as the name field takes a mask: at most 12 letters, digits
    // and ". - * ?"; upper-cased.
    std::string mask = "*.*";
    // A host directory to start in (relative to the working directory, or
    // absolute); empty for the root of the current drive. A regular file here
    // starts in its directory with the file's DOS name in the name field, where
    // Enter accepts it (the mask still chooses the files listed).
    std::string startDirectory;
    // The drives; empty for DOSDRIVES, or C=/ and D=$HOME without it.
    DriveTable driveTable;
    // Leave the last screen (cleared, the path at row 1, or the error report over
    // the dialog) on the terminal, as fileopen does when its output is the
    // terminal; otherwise the terminal shows what it showed before.
    bool leaveFinalScreen = false;
    // Report the mouse: a click moves the focus and the highlight, a double click
    // acts as Enter, the wheel scrolls a list. Off, the mouse stays with the
    // terminal for its own text selection.
    bool mouse = true;
    // Draw in the terminal's own 16 colours, as its colour scheme shows them.
    // Otherwise, on a terminal that takes 256 colours or exact ones, the dialog is
    // drawn in the DOS palette itself.
    bool terminalColours = false;
    // While a list has the focus, show the host name of its highlighted entry
    // (such as "File number 12.txt" for FILENU~2.TXT) on the blank row under the
    // directory, in the locale's characters as far as code page 437 has them.
    bool longNames = false;
    // Keep the terminal's cursor visible on what has the focus (the highlighted
    // entry, the field's insertion point, the focused button), for screen readers
    // and braille displays that follow the cursor.
    bool accessible = false;
};

struct Choice {
    std::string dosPath;      // as the dialog returns it: code page 437, upper case
    std::string dosPathUtf8;  // the same in UTF-8
    // The host file the DOS path names; for a name that names no file yet, the one
    // the DOS machine would create for it. "" when it names none: a mask, a device
    // name, a link that leads out of its drive.
    std::string hostPath;
};

// Opens the terminal, runs the dialog as fileopen does and gives the terminal back;
// nothing when the user cancelled. Every failure throws fileopen::Error (see
// errors.h): a bad title, mask or start directory (OptionError), a bad drive
// table (DriveTableError) and a temporary directory that cannot hold the scratch
// directory (ScratchDirectoryError) before anything is drawn, no terminal
// (NoTerminalError), the dialog's own failures (FatalError, ScratchDirectoryError;
// memory that runs out in the dialog is FatalError 7), and a termination signal
// while it waited for a key (TerminationRequest, after which the program should
// end). Memory that runs out before the dialog, a COMSPEC that names an
// interpreter other than the built-in one, and a call while another thread's
// dialog is open (one dialog at a time in a process), throw a plain Error.
FILEOPEN_API std::optional<Choice> chooseFile(const ChooseOptions& options = {});

}  // namespace fileopen
