// Where the dialog draws, as the tests look for it: 1-based rows and columns of
// the 80x25 screen, with the dialog's top left corner at row 2, column 20.
#pragma once

#include "support/screentext.h"

namespace fileopen::test::layout {

// The dialog: 40 columns by 22 rows.
inline constexpr int top = 2;
inline constexpr int left = 20;
inline constexpr int bottom = 23;
inline constexpr int right = 59;
inline constexpr int width = right - left + 1;
inline constexpr Region dialog{top, left, bottom, right};

// The title bar, the dialog's first row.
inline constexpr int titleRow = 2;
inline constexpr Region titleBar{titleRow, left, titleRow, right};

// The name field: its text (the mask or the name, then the marker "_" while it
// has the focus) from column 34 over 14 cells, closed by "]" in column 57.
inline constexpr int nameRow = 4;
inline constexpr int nameColumn = 34;
inline constexpr int nameWidth = 14;
inline constexpr int nameBracketColumn = 57;
inline constexpr Region nameBar{nameRow, left, nameRow, right};

// The row between the name field and the directory, where the commands the
// dialog runs write their output in hidden colours; no message shows there.
inline constexpr int messageRow = 5;

// The directory shown: 36 cells from row 6, column 22.
inline constexpr int directoryRow = 6;
inline constexpr int directoryColumn = 22;
inline constexpr int directoryWidth = 36;

// The list panes: ten rows of 12-character entries from row 10, the file pane's
// from column 24, the directory pane's from column 44.
inline constexpr int firstPaneRow = 10;
inline constexpr int paneRows = 10;
inline constexpr int lastPaneRow = firstPaneRow + paneRows - 1;
inline constexpr int entryWidth = 12;
inline constexpr int filePaneColumn = 24;
inline constexpr int dirPaneColumn = 44;
// Each pane with its box, rows 9 to 20.
inline constexpr Region filePaneBox{9, 22, 20, 37};
inline constexpr Region dirPaneBox{9, 42, 20, 57};

// "keine" and "Dateien" of an empty file list: rows 13 and 14 from column 25.
inline constexpr int noFilesRow = 13;
inline constexpr int noFilesColumn = 25;

// The button row: "< OK >" from column 27, "< Abbrechen >" from column 44.
inline constexpr int buttonRow = 22;
inline constexpr int okColumn = 27;
inline constexpr int okWidth = 6;
inline constexpr int cancelColumn = 44;
inline constexpr int cancelWidth = 13;
inline constexpr Region buttonBar{buttonRow, left, buttonRow, right};

}  // namespace fileopen::test::layout
