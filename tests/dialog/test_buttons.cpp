// The OK and Cancel buttons: highlight, keys and what they return.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dialogrig.h"
#include "support/keys.h"
#include "support/layout.h"

namespace fileopen::test {
namespace {

// Name field -> file list -> directory list -> OK (a file exists, so no stop is skipped).
const std::vector<std::string> toOk = {keys::tab, keys::tab, keys::tab};

// `keys` is a copy, so extending toOk leaves the shared constant as it is.
std::vector<std::string> then(std::vector<std::string> keys, const std::vector<std::string>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

// clang-format off
// The button row, and its colours with OK, Cancel or neither highlighted.
const std::string buttonRow = R"(
│      < OK >           < Abbrechen >  │
)";
// Columns line up with buttonRow: the six H cover "< OK >" at columns 7 to 12, counted from 0.
const std::string okHighlighted = R"(
.......HHHHHH...........................
)";
// Thirteen H from column 24 cover "< Abbrechen >".
const std::string cancelHighlighted = R"(
........................HHHHHHHHHHHHH...
)";
const std::string neitherHighlighted = R"(
........................................
)";
// clang-format on

void expectButtons(const DialogRig& rig, const std::string& colours) {
    // The row's text is expected to be the same in every state, so only the colours show which
    // button is highlighted.
    EXPECT_EQ(screenText(rig.screen(), layout::buttonBar), buttonRow);
    EXPECT_EQ(colourMap(rig.screen(), layout::buttonBar), colours);
}

// Each case stops with the dialog still open, so the screen and focus are those after its last
// key. Together the cases walk the Tab order past both ends of the button pair: Shift+Tab from OK
// goes back to the directory list, and five Tabs in all come round to the name field.
TEST(Buttons, FocusHighlightsOneButton) {
    struct Case {
        std::string name;
        std::vector<std::string> keys;
        std::string colours;
        Focus focus;
    };
    const std::vector<Case> cases = {
        {"Tab from the directory list", toOk, okHighlighted, Focus::OkButton},
        {"Tab on OK", then(toOk, {keys::tab}), cancelHighlighted, Focus::CancelButton},
        {"Shift+Tab on Cancel", then(toOk, {keys::tab, keys::shiftTab}), okHighlighted,
         Focus::OkButton},
        {"Shift+Tab on OK leaves both normal", then(toOk, {keys::shiftTab}), neitherHighlighted,
         Focus::DirectoryList},
        {"Tab on Cancel leaves both normal", then(toOk, {keys::tab, keys::tab}), neitherHighlighted,
         Focus::NameField},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogRig rig;
        rig.tree.writeFile("c/A.TXT");
        rig.run(c.keys);
        expectButtons(rig, c.colours);
        EXPECT_EQ(rig.focus(), c.focus);
    }
}

// Result "" means cancelled, which differs from no result at all while the dialog is still open.
// Enter on OK returns the current directory joined with the untouched field, "C:\" and "*.*".
TEST(Buttons, EnterAndEscEndTheDialog) {
    struct Case {
        std::string name;
        std::vector<std::string> keys;
        std::string result;
    };
    const std::vector<Case> cases = {
        {"Enter on OK accepts the field", then(toOk, {keys::enter}), "C:\\*.*"},
        {"Esc on OK cancels", then(toOk, {keys::esc}), ""},
        {"Enter on Cancel cancels", then(toOk, {keys::tab, keys::enter}), ""},
        {"Esc on Cancel cancels", then(toOk, {keys::tab, keys::esc}), ""},
    };
    for (const Case& c : cases) {
        // A new rig for each case, since each run ends its dialog.
        DialogRig rig;
        rig.tree.writeFile("c/A.TXT");
        const auto outcome = rig.run(c.keys);
        EXPECT_EQ(outcome.result, c.result) << c.name;
        EXPECT_EQ(outcome.mask, "*.*") << c.name << ": OK applies no mask";
    }
}

TEST(Buttons, OtherKeysBeepAndChangeNothing) {
    for (const bool onCancel : {false, true}) {
        DialogRig rig;
        rig.tree.writeFile("c/A.TXT");
        auto keys = onCancel ? then(toOk, {keys::tab}) : toOk;
        keys = then(keys,
                    {"a", "Z", "5", keys::backspace, keys::up, keys::down, keys::left, keys::home});
        rig.run(keys);
        // One beep for each of the eight keys; focus and colours must stay where toOk, or one more
        // Tab, put them.
        EXPECT_EQ(rig.console().beeps(), 8);
        expectButtons(rig, onCancel ? cancelHighlighted : okHighlighted);
        EXPECT_EQ(rig.focus(), onCancel ? Focus::CancelButton : Focus::OkButton);
    }
}

}  // namespace
}  // namespace fileopen::test
