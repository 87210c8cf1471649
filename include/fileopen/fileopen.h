// fileopen: a text-mode file-open dialog; this header brings in the whole C++ API.
//
// chooseFile (choosefile.h) does it all in one call. Below it, a program makes a
// console (TerminalConsole::open, terminal.h) and a DOS machine
// (DosMachine::fromHost, dosmachine.h) once, then calls fileOpenDialog
// (fileopendialog.h) as often as it likes.
#pragma once

#include "fileopen/choosefile.h"
#include "fileopen/console.h"
#include "fileopen/cp437.h"
#include "fileopen/dosmachine.h"
#include "fileopen/drivetable.h"
#include "fileopen/errors.h"
#include "fileopen/fileopendialog.h"
#include "fileopen/terminal.h"
#include "fileopen/textscreen.h"
#include "fileopen/version.h"
