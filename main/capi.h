// The options of the C API as the one call takes them.
#pragma once

#include "fileopen/choosefile.h"
#include "fileopen/fileopen_c.h"

namespace fileopen {

// A NULL text is the default; NULL options are the C++ defaults, the mouse on.
ChooseOptions chooseOptionsOf(const fileopen_options* options);

}  // namespace fileopen
