// The standard error report on the screen.
#pragma once

#include "fileopen/console.h"

namespace fileopen {

// Writes the standard error report at the cursor, in light grey on black: a line
// end, then the text.
void writeErrorReport(Console& console, int code);

}  // namespace fileopen
