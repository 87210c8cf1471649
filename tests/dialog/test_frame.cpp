// The frame as the user sees it when the dialog opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog/dialog.h"
#include "support/dialogrig.h"
#include "support/keys.h"

namespace fileopen::test {
namespace {

// Rows 2 to 23 from column 20, 40 columns, right after the dialog opened in a root
// that holds only the temporary directory (the name field has the focus).
TEST(Frame, OpeningScreenMatchesTheLayout) {
    DialogRig rig;
    rig.run({});
    const std::vector<std::string> expected = {
        "              Datei öffnen              ",  "┌──────────────────────────────────────┐",
        "│ Dateiname: [*.*_                   ] │",  "│                                      │",
        "│ C:\\                                  │", "│                                      │",
        "│  Dateien:            Verzeichnisse:  │",  "│ ┌──────────────┐    ┌──────────────┐ │",
        "│ │              │    │ TMP          │ │",  "│ │              │    │ [-A-]        │ │",
        "│ │              │    │ [-C-]        │ │",  "│ │    keine     │    │ [-D-]        │ │",
        "│ │   Dateien    │    │              │ │",  "│ │              │    │              │ │",
        "│ │              │    │              │ │",  "│ │              │    │              │ │",
        "│ │              │    │              │ │",  "│ │              │    │              │ │",
        "│ └──────────────┘    └──────────────┘ │",  "├──────────────────────────────────────┤",
        "│      < OK >           < Abbrechen >  │",  "└──────────────────────────────────────┘",
    };
    for (int i = 0; i < static_cast<int>(expected.size()); ++i) {
        EXPECT_EQ(rig.text(2 + i, 20, 40), expected[static_cast<std::size_t>(i)])
            << "row " << 2 + i;
    }
    // Nothing outside the dialog is drawn.
    EXPECT_EQ(rig.text(1), std::string(80, ' '));
    EXPECT_EQ(rig.text(24), std::string(80, ' '));
    EXPECT_EQ(rig.text(5, 1, 19), std::string(19, ' '));
}

TEST(Frame, ColoursOfTheOpeningScreen) {
    DialogRig rig;
    rig.run({});
    for (int column = 20; column <= 59; ++column) {
        EXPECT_EQ(rig.colours(2, column), "0/3") << "title bar, column " << column;
        EXPECT_EQ(rig.colours(23, column), "0/7") << "bottom line, column " << column;
    }
    EXPECT_EQ(rig.colours(4, 22), "0/7");   // the label
    EXPECT_EQ(rig.colours(4, 34), "15/7");  // the field has the focus
    EXPECT_EQ(rig.colours(4, 37), "15/7");  // its marker
    EXPECT_EQ(rig.colours(6, 22), "0/7");   // the current directory
    EXPECT_EQ(rig.colours(10, 44), "0/7");  // nothing highlighted in the panes
    EXPECT_EQ(rig.colours(22, 27), "0/7");  // neither button
    EXPECT_EQ(rig.colours(22, 44), "0/7");
    EXPECT_EQ(rig.colours(1, 1), "7/0");  // the caller's cleared screen stays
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
        const std::string bar = rig.screen().rowText(2).substr(19, 40);
        EXPECT_EQ(static_cast<int>(bar.find_first_not_of(' ')) + 20, c.firstColumn)
            << "title of " << c.title.size() << " characters";
        EXPECT_EQ(bar.substr(static_cast<std::size_t>(c.firstColumn - 20), c.title.size()),
                  c.title);
    }
}

TEST(Frame, EmptyTitleLeavesTheBarBlank) {
    DialogRig rig;
    rig.run({}, "*.*", "");
    EXPECT_EQ(rig.text(2, 20, 40), std::string(40, ' '));
    EXPECT_EQ(rig.colours(2, 20), "0/3");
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
    EXPECT_EQ(rig.capturedText(5, 4, 34, 14), "*.*           ");
    EXPECT_EQ(rig.capturedText(5, 6, 22, 10), "C:\\SUB    ");
    // ...then the name again once it has the focus, and accepting uses the name.
    EXPECT_EQ(rig.capturedText(6, 4, 34, 14), "README.TXT_   ");
    EXPECT_EQ(outcome.result, "C:\\SUB\\README.TXT");
}

}  // namespace
}  // namespace fileopen::test
