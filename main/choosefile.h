// chooseFile in its two steps, for the fileopen program, which keeps the DOS
// machine until it ends.
#pragma once

#include <optional>

#include "fileopen/choosefile.h"
#include "fileopen/dosmachine.h"

namespace fileopen {

// The machine over the options' drive table, or as the program makes it when the
// table is empty. Throws DriveTableError.
DosMachine machineFor(const ChooseOptions& options);

// chooseFile on that machine.
std::optional<Choice> chooseFileOn(DosMachine& dos, const ChooseOptions& options);

}  // namespace fileopen
