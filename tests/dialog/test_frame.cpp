// The frame as the user sees it when the dialog opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog/dialog.h"
#include "support/dialogrig.h"
#include "support/keys.h"
#include "support/layout.h"

namespace fileopen::test {
namespace {

// The whole screen right after the dialog opened in a root that holds only the
// temporary directory (the name field has the focus); nothing outside the dialog
// is drawn.
TEST(Frame, OpeningScreenMatchesTheLayout) {
    DialogRig rig;
    rig.run({});
    // clang-format off
    EXPECT_EQ(screenText(rig.screen(), wholeScreen), R"(

                                 Datei öffnen
                   ┌──────────────────────────────────────┐
                   │ Dateiname: [*.*_                   ] │
                   │                                      │
                   │ C:\                                  │
                   │                                      │
                   │  Dateien:            Verzeichnisse:  │
                   │ ┌──────────────┐    ┌──────────────┐ │
                   │ │              │    │ TMP          │ │
                   │ │              │    │ [-A-]        │ │
                   │ │              │    │ [-C-]        │ │
                   │ │    keine     │    │ [-D-]        │ │
                   │ │   Dateien    │    │              │ │
                   │ │              │    │              │ │
                   │ │              │    │              │ │
                   │ │              │    │              │ │
                   │ │              │    │              │ │
                   │ │              │    │              │ │
                   │ └──────────────┘    └──────────────┘ │
                   ├──────────────────────────────────────┤
                   │      < OK >           < Abbrechen >  │
                   └──────────────────────────────────────┘


)");
    // clang-format on
}

// The title bar on 3, the dialog on 7, the name field highlighted (it has the
// focus), nothing highlighted in the panes or the buttons, and the caller's
// cleared screen around it.
TEST(Frame, ColoursOfTheOpeningScreen) {
    DialogRig rig;
    rig.run({});
    // clang-format off
    EXPECT_EQ(colourMap(rig.screen(), wholeScreen), R"(
--------------------------------------------------------------------------------
-------------------TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT---------------------
-------------------........................................---------------------
-------------------..............HHHHHHHHHHHHHH............---------------------
-------------------........................................---------------------
-------------------........................................---------------------
-------------------........................................---------------------
-------------------........................................---------------------
-------------------........................................---------------------
-------------------........................................---------------------
-------------------........................................---------------------
-------------------........................................---------------------
-------------------........................................---------------------
-------------------........................................---------------------
-------------------........................................---------------------
-------------------........................................---------------------
-------------------........................................---------------------
-------------------........................................---------------------
-------------------........................................---------------------
-------------------........................................---------------------
-------------------........................................---------------------
-------------------........................................---------------------
-------------------........................................---------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
)");
    // clang-format on
    EXPECT_EQ(rig.focus(), Focus::NameField);
}

struct TitleCase {
    std::string title;
    int firstColumn;
};

TEST(Frame, TitleIsCentredWithHalvesToEven) {
    const std::vector<TitleCase> cases = {
        {"Datei \x94"
         "ffnen",
         34},
        {std::string(11, 'T'), 34},
        {std::string(13, 'T'), 34},
        {std::string(15, 'T'), 32},
        {std::string(9, 'T'), 36},
        {std::string(39, 'T'), 20},
        {std::string(40, 'T'), 20},
        {std::string(1, 'T'), 40},
    };
    for (const TitleCase& c : cases) {
        DialogRig rig;
        rig.run({}, "*.*", c.title);
        const std::string bar =
            rig.screen().rowText(layout::titleRow).substr(layout::left - 1, layout::width);
        EXPECT_EQ(static_cast<int>(bar.find_first_not_of(' ')) + layout::left, c.firstColumn)
            << "title of " << c.title.size() << " characters";
        EXPECT_EQ(
            bar.substr(static_cast<std::size_t>(c.firstColumn - layout::left), c.title.size()),
            c.title);
    }
}

TEST(Frame, EmptyTitleLeavesTheBarBlank) {
    DialogRig rig;
    rig.run({}, "*.*", "");
    EXPECT_EQ(screenText(rig.screen(), layout::titleBar), "\n\n");
    // clang-format off
    EXPECT_EQ(colourMap(rig.screen(), layout::titleBar), R"(
TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT
)");
    // clang-format on
}

TEST(Frame, FieldShowsTheMaskAfterARebuildAndTheNameOnceItHasTheFocus) {
    DialogRig rig;
    rig.tree.writeFile("c/README.TXT");
    rig.tree.makeDirectory("c/SUB");
    // Take README.TXT into the field, enter SUB, come back to the field, accept.
    rig.captureBeforeKey(5);
    rig.captureBeforeKey(6);
    const auto outcome = rig.run(
        {keys::tab, keys::enter, keys::tab, keys::tab, keys::enter, keys::shiftTab, keys::enter});
    // After the rebuild in SUB the field shows the mask...
    EXPECT_EQ(rig.capturedText(5, layout::nameRow, layout::nameColumn, layout::nameWidth),
              "*.*           ");
    EXPECT_EQ(rig.capturedText(5, layout::directoryRow, layout::directoryColumn, 10),
              "C:\\SUB    ");
    // ...then the name again once it has the focus, and accepting uses the name.
    EXPECT_EQ(rig.capturedText(6, layout::nameRow, layout::nameColumn, layout::nameWidth),
              "README.TXT_   ");
    EXPECT_EQ(outcome.result, "C:\\SUB\\README.TXT");
}

}  // namespace
}  // namespace fileopen::test
