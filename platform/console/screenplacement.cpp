/*
 * Centres the screen on the terminal and turns mouse positions from terminal cells into screen
 * cells. On 30 rows the 25-row screen gets top = 2, leaving 3 below; on 20 rows top is 0 and 20
 * rows show.
 */
#include "platform/console/screenplacement.h"

#include <algorithm>

namespace fileopen {

int ScreenPlacement::shownRows() const {
    return std::clamp(terminalRows - top, 0, screenRows);
}

int ScreenPlacement::shownColumns() const {
    return std::clamp(terminalColumns - left, 0, screenColumns);
}

ScreenPlacement placementOn(int terminalRows, int terminalColumns) {
    return {terminalRows, terminalColumns, std::max(0, (terminalRows - screenRows) / 2),
            std::max(0, (terminalColumns - screenColumns) / 2)};
}

std::optional<MouseEvent> onScreen(const MouseEvent& event, const ScreenPlacement& placement) {
    MouseEvent shifted = event;
    shifted.row -= placement.top;
    shifted.column -= placement.left;
    // Tested after the shift: with top = 2, terminal row 2 becomes 0 and is rejected, row 3
    // becomes 1.
    if (shifted.row < 1 || shifted.row > placement.shownRows() || shifted.column < 1 ||
        shifted.column > placement.shownColumns()) {
        return std::nullopt;
    }
    return shifted;
}

}  // namespace fileopen
