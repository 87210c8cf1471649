// The program's fixed sequence around one dialog call.
#pragma once

#include <string>

#include "fileopen/console.h"
#include "fileopen/dosmachine.h"

namespace fileopen {

// What the dialog opens with, in code page 437.
struct EntryDialog {
    std::string title =
        "Datei \x94"
        "ffnen";
    std::string mask = "*.*";
    std::string startDirectory;  // a DOS directory path; "" for the root of the current drive
};

// Text screen, colours, clear; the dialog ("Datei öffnen" and "*.*" unless told
// otherwise); clear and print the result at row 1. Returns the result.
std::string runEntry(Console& console, DosMachine& dos, const EntryDialog& dialog = {});

}  // namespace fileopen
