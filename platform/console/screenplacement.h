// Where the 80x25 screen lies on the terminal: centred on a larger one, the rows
// and columns around it in the palette's black; and which screen cell a terminal
// cell is.
#pragma once

#include <optional>

#include "fileopen/console.h"
#include "fileopen/textscreen.h"

namespace fileopen {

struct ScreenPlacement {
    int terminalRows = screenRows;
    int terminalColumns = screenColumns;
    int top = 0;   // terminal rows above the screen
    int left = 0;  // terminal columns left of it

    // The part of the screen the terminal shows, all of it unless it is smaller.
    int shownRows() const;
    int shownColumns() const;
    bool operator==(const ScreenPlacement&) const = default;
};

// Centred, with the odd row or column below and to the right; a terminal that is
// not larger shows the screen from its top left corner.
ScreenPlacement placementOn(int terminalRows, int terminalColumns);

// The event over the screen cell under its terminal cell; nothing when that cell
// lies outside the screen.
std::optional<MouseEvent> onScreen(const MouseEvent& event, const ScreenPlacement& placement);

}  // namespace fileopen
