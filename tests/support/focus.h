// Which stop of the dialog has the focus, as the screen shows it.
#pragma once

#include <ostream>

#include "fileopen/textscreen.h"

namespace fileopen::test {

enum class Focus {
    None,           // no stop drawn with the focus
    NameField,      // the marker "_" in the name field, 15 on 7
    FileList,       // a row of the file pane highlighted
    DirectoryList,  // a row of the directory pane highlighted
    OkButton,       // "< OK >" highlighted
    CancelButton,   // "< Abbrechen >" highlighted
    Several,        // more than one of these at once
};

std::ostream& operator<<(std::ostream& out, Focus focus);

// The stop the screen shows with the focus.
Focus focusOf(const TextScreen& screen);

// The row of a pane (0 to 9 from its first row) whose entry is drawn highlighted
// at the pane's column; -1 when none is, -2 when more than one is.
int highlightedPaneRow(const TextScreen& screen, int paneColumn);

}  // namespace fileopen::test
