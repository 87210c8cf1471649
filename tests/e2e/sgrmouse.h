// Mouse reports in the SGR form (1006), as a terminal sends them, for a cell of
// the terminal (1-based).
#pragma once

#include <string>

namespace fileopen::test {

// A press of `button` (0 the left one; 64 and 65 the wheel up and down).
inline std::string sgrPress(int button, int row, int column) {
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string(column) + ";" +
           std::to_string(row) + "M";
}

// Press and release of the left button.
inline std::string sgrClick(int row, int column) {
    return sgrPress(0, row, column) + "\x1b[<0;" + std::to_string(column) + ";" +
           std::to_string(row) + "m";
}

inline std::string wheelUp(int row, int column) {
    return sgrPress(64, row, column);
}

inline std::string wheelDown(int row, int column) {
    return sgrPress(65, row, column);
}

}  // namespace fileopen::test
