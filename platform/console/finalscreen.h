// What a terminal is left showing when the program ends on the final screen.
#pragma once

#include <string>

#include "fileopen/textscreen.h"
#include "platform/console/terminalenv.h"

namespace fileopen {

// The text that leaves a terminal showing the screen: clear, the rows with their
// colours up to the last one that is not blank, the cursor at the screen's cursor.
// Cells in text 7 on background 0 appear in the terminal's own colours.
std::string finalScreenText(const TextScreen& screen, bool utf8, ColourMode colours);

}  // namespace fileopen
