// The screen as text for golden comparisons: the characters of a region as UTF-8
// lines, and a colour map of the same region with one mark per cell.
#pragma once

#include <string>
#include <vector>

#include "fileopen/textscreen.h"

namespace fileopen::test {

// Rows top to bottom and columns left to right, 1-based, both ends included.
struct Region {
    int top;
    int left;
    int bottom;
    int right;
};

inline constexpr Region wholeScreen{1, 1, screenRows, screenColumns};

// Code page 437 text as UTF-8, for the characters the dialog draws (box
// characters and "ö"); any other byte outside printable ASCII as "?".
std::string utf8Text(const std::string& cp437);

// The region's rows as UTF-8, each on a line of its own without its trailing
// blanks. The block starts and ends with a line break, so that it equals a raw
// string literal whose first row starts on the line after R"( and whose )"
// starts the line after the last row.
std::string screenText(const TextScreen& screen, const Region& region);

// The mark a colour map shows for a pair of colours.
struct ColourMark {
    int text;
    int background;
    char mark;
};

// The colours the dialog and the program draw in:
//   T  the title bar, 0 on 3
//   .  text, 0 on 7
//   H  highlighted, 15 on 7
//   #  hidden command output, 7 on 7
//   -  the cleared screen, 7 on 0
// Any other pair shows as "?".
extern const std::vector<ColourMark> colourLegend;

// The region's cells as their marks from colourLegend, laid out as screenText
// lays out the characters (nothing trimmed).
std::string colourMap(const TextScreen& screen, const Region& region);

}  // namespace fileopen::test
