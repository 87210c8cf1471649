// The cells a terminal is sent for the screen model. With colours they are the
// model's own. Without colours the text colour also decides whether a cell shows
// reversed. A blank shows no text, so in colour its text colour cannot be seen.
// It must not decide how the blank looks either: a blank takes the text colour of
// the nearest text before it in its row on the same background. The field a
// highlight has left then shows no remains of it.
#pragma once

#include <array>

#include "fileopen/textscreen.h"
#include "platform/console/terminalenv.h"

namespace fileopen {

using ShownCells = std::array<std::array<Cell, screenColumns>, screenRows>;

ShownCells shownCells(const TextScreen& screen, ColourMode colours);

}  // namespace fileopen
