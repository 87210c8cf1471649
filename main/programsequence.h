// The program's fixed sequence around its one dialog call: the screen prepared,
// the dialog, the result printed on a cleared screen.
#pragma once

#include <string>

#include "fileopen/console.h"
#include "fileopen/dosmachine.h"

namespace fileopen {

// The arguments of the dialog call, in code page 437.
struct DialogCall {
    std::string title =
        "Datei \x94"
        "ffnen";
    std::string mask = "*.*";
    std::string startDirectory;  // a DOS directory path; "" for the root of the current drive
    // A DOS name in the start directory for the name field, where Enter accepts it;
    // "" for the mask.
    std::string startName;
    // The host name of the highlighted entry under the directory.
    bool longNames = false;
};

// Text screen, colours, clear; the dialog ("Datei öffnen" and "*.*" unless told
// otherwise); clear and print the result at row 1. Returns the result.
std::string runProgramSequence(Console& console, DosMachine& dos, const DialogCall& call = {});

}  // namespace fileopen
