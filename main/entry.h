// The program's fixed sequence around one dialog call.
#pragma once

#include <string>

#include "fileopen/console.h"
#include "fileopen/dosmachine.h"

namespace fileopen {

// Text screen, colours, clear; the dialog with "Datei öffnen" and "*.*"; clear and
// print the result at row 1. Returns the result.
std::string runEntry(Console& console, DosMachine& dos);

}  // namespace fileopen
