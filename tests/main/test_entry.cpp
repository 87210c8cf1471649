// The program's final screen.
#include <gtest/gtest.h>

#include "main/entry.h"
#include "support/dialogrig.h"
#include "support/keys.h"

namespace fileopen::test {
namespace {

// Runs the whole program against a scripted console and checks the result with the screen it
// leaves. Keys are queued before runEntry, which returns the chosen path, or an empty string on
// cancel.
TEST(Entry, CancelLeavesAClearedScreenWithTheCursorOnRowTwo) {
    DialogRig rig;
    rig.console().addKeys({keys::esc});
    EXPECT_EQ(runEntry(rig.console(), rig.dos()), "");
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(rig.text(row), std::string(80, ' ')) << "row " << row;
    }
    EXPECT_EQ(rig.colours(1, 1), "7/0");
    EXPECT_EQ(rig.colours(25, 80), "7/0");
    EXPECT_EQ(rig.screen().cursorRow(), 2);
    EXPECT_EQ(rig.screen().cursorColumn(), 1);
}

TEST(Entry, AcceptPrintsThePathAtRowOne) {
    DialogRig rig;
    // The name is typed in small letters and comes back in capitals.
    rig.console().addKeys(
        {keys::backspace, keys::backspace, keys::backspace, "n", "o", "t", "e", "s", keys::enter});
    EXPECT_EQ(runEntry(rig.console(), rig.dos()), "C:\\NOTES");
    // C:\NOTES fills eight of the ten columns; the two blanks show that nothing trails it.
    EXPECT_EQ(rig.text(1, 1, 10), "C:\\NOTES  ");
    EXPECT_EQ(rig.text(2), std::string(80, ' '));
    EXPECT_EQ(rig.screen().cursorRow(), 2);
    EXPECT_EQ(rig.screen().cursorColumn(), 1);
}

}  // namespace
}  // namespace fileopen::test
