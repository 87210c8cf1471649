// What the dialog does for the user's files: the chosen DOS path keeps naming the
// file the user saw, and the dialog's own scratch directory can be neither
// entered, redirected nor left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/errortrap.h"
#include "support/dialogrig.h"
#include "support/keys.h"
#include "support/layout.h"

namespace fileopen::test {
namespace {

namespace fs = std::filesystem;

TEST(Trust, TheChosenPathNamesTheFileTheUserSawWhateverAppearsBesideIt) {
    DialogRig rig;
    rig.tree.writeFile("c/longname0005.txt", "five");
    rig.tree.writeFile("c/longname0007.txt", "seven");
    // Tab to the file list (LONGNA~1.TXT highlighted), Enter takes it, then a file
    // whose name would come first appears before the Enter that accepts.
    rig.console().beforeKey(2, [&rig] { rig.tree.writeFile("c/longname0001.txt", "one"); });
    const auto outcome = rig.run({keys::tab, keys::enter, keys::enter});
    ASSERT_EQ(outcome.result, "C:\\LONGNA~1.TXT");
    EXPECT_EQ(rig.dos().hostPathOf(*outcome.result), rig.tree.path("c/longname0005.txt").string());
    // The next listing gives the newcomer a name of its own.
    rig.run({keys::tab, keys::down, keys::down, keys::enter, keys::enter});
    EXPECT_EQ(rig.dos().hostPathOf("C:\\LONGNA~3.TXT"),
              rig.tree.path("c/longname0001.txt").string());
}

TEST(Trust, TheScratchDirectoryIsNotListedAndCannotBeEntered) {
    DialogRig rig;
    // Tab to the directory list (no files at C:\), Enter on TMP, the temporary
    // directory that holds the private one.
    rig.captureBeforeKey(2);
    rig.run({keys::tab, keys::enter, keys::esc});
    ASSERT_EQ(rig.capturedText(2, layout::directoryRow, layout::directoryColumn, 7), "C:\\TMP ");
    const std::string blank(layout::entryWidth, ' ');
    for (int i = 0; i < layout::paneRows; ++i) {
        const std::string row = rig.capturedText(2, layout::firstPaneRow + i, layout::dirPaneColumn,
                                                 layout::entryWidth);
        EXPECT_TRUE(row == "..          " || row.rfind("[-", 0) == 0 || row == blank) << row;
    }
    EXPECT_TRUE(fs::is_empty(rig.tree.path("c/TMP"))) << "removed at the end";
}

TEST(Trust, ATempDirectoryGivenAsADriveFollowsNoLaterDirectoryChange) {
    DialogRig rig;
    rig.tree.makeDirectory("t/SUB");
    rig.drives.push_back({'T', rig.tree.path("t").string()});
    rig.environment["TEMP"] = "T:";
    // To the directory list, down to [-T-] (after TMP, [-A-], [-C-], [-D-]), Enter:
    // T:\; Enter on SUB: the user stands in a subdirectory of T; then Esc.
    rig.captureBeforeKey(7);
    const auto outcome = rig.run({keys::tab, keys::down, keys::down, keys::down, keys::down,
                                  keys::enter, keys::enter, keys::esc});
    EXPECT_EQ(outcome.result, "");
    EXPECT_EQ(rig.capturedText(7, layout::directoryRow, layout::directoryColumn, 8), "T:\\SUB  ");
    EXPECT_EQ(rig.services().getCurrentDirectory(), "SUB");
    EXPECT_EQ(fs::directory_iterator(rig.tree.path("t"))->path().filename(), "SUB")
        << "nothing but SUB left in T";
}

TEST(Trust, AnErrorReportLeavesNoScratchDirectoryBehind) {
    // The interpreter cannot be started: the first command ends the dialog with
    // the standard error report.
    DialogRig rig;
    rig.environment["COMSPEC"] = "/bin/sh";
    EXPECT_THROW(rig.run({}), FatalError);
    EXPECT_TRUE(fs::is_empty(rig.tree.path("c/TMP")));
}

TEST(Trust, ADirectoryPlantedBesideTheTempDirectoryChangesNothing) {
    // TEMP is c/pub/scratch in a directory anyone may write to; another user makes
    // c/pub/SCRATCH, whose exact 8.3 name would have taken the DOS name SCRATCH,
    // with a link of the private directory's name to the victim's files.
    DialogRig rig;
    rig.tree.makeDirectory("c/pub/scratch");
    fs::permissions(rig.tree.path("c/pub"), fs::perms::all | fs::perms::sticky_bit);
    rig.environment["TEMP"] = rig.tree.path("c/pub/scratch").string();
    for (const char* name : {"dummy1.tmp", "dummy2.tmp", "dummy3.tmp", "dummy4.tmp"}) {
        rig.tree.writeFile(std::string("c/victim/") + name, "precious");
    }
    rig.tree.writeFile("c/A.TXT");
    rig.console().beforeKey(1, [&rig] {
        rig.tree.makeDirectory("c/pub/SCRATCH");
        for (const auto& entry : fs::directory_iterator(rig.tree.path("c/pub/scratch"))) {
            fs::create_directory_symlink(rig.tree.path("c/victim"),
                                         rig.tree.path("c/pub/SCRATCH") / entry.path().filename());
        }
    });
    // A new mask relists into the scratch files, then Esc.
    const auto outcome = rig.run({keys::backspace, "?", keys::enter, keys::esc});
    EXPECT_EQ(outcome.result, "") << "the dialog went on";
    for (const char* name : {"dummy1.tmp", "dummy2.tmp", "dummy3.tmp", "dummy4.tmp"}) {
        EXPECT_EQ(rig.tree.readFile(std::string("c/victim/") + name), "precious") << name;
    }
    EXPECT_TRUE(fs::is_empty(rig.tree.path("c/pub/scratch"))) << "nothing left behind";
}

}  // namespace
}  // namespace fileopen::test
