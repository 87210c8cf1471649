// Enter in the directory pane: into a subdirectory, up to the parent, to the root of
// a drive; and what the dialog shows afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialog/dialog.h"
#include "platform/errortrap.h"
#include "support/dialogrig.h"
#include "support/keys.h"
#include "support/layout.h"

namespace fileopen::test {
namespace {

namespace fs = std::filesystem;

// Paths are host paths inside the fixture, where c and d stand behind drives C and D. INNER gives
// the parent case somewhere to climb from, and DDIR gives D a current directory other than its
// root. GONE is not made here, so the case that names it meets a missing directory.
void makeTree(const DialogRig& rig) {
    rig.tree.makeDirectory("c/SUB/INNER");
    rig.tree.makeDirectory("c/OLD.DIR");
    rig.tree.makeDirectory("d/DDIR");
}

// Calls changeToEntry directly, without running the dialog: selectedName says where to go, and the
// outcome is read from the dialog's state, the machine's current drive and directory, and the
// error trap.
TEST(ChangeToEntry, EachKindOfEntry) {
    struct Case {
        std::string name;
        std::string selectedName;
        // Taken in order; each drive keeps its own current directory. With C:\SUB and then D:\DDIR
        // set, choosing [-D-] must end at D's root. Without the DDIR step D would stand at its
        // root already, and the case would prove nothing.
        std::vector<std::string> startAt;  // directories made current first
        char drive;
        // Has neither drive letter nor leading backslash, so the root is the empty string.
        std::string directory;
        bool driveRefused;
    };
    const std::vector<Case> cases = {
        {"a subdirectory, its trailing blanks in the command", "SUB    ", {}, 'C', "SUB", false},
        {"a subdirectory with an extension", "OLD.DIR", {}, 'C', "OLD.DIR", false},
        {"the parent", "..    ", {"C:\\SUB\\INNER"}, 'C', "SUB", false},
        {"another drive: its root, not its current directory",
         "[-D-]    ",
         {"C:\\SUB", "D:\\DDIR"},
         'D',
         "",
         false},
        {"the current drive: its root", "[-C-]    ", {"C:\\SUB\\INNER"}, 'C', "", false},
        {"drive A, not mounted: nothing changes", "[-A-]    ", {"C:\\SUB"}, 'C', "SUB", true},
        {"a directory that is gone: nothing changes", "GONE    ", {"C:\\SUB"}, 'C', "SUB", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogRig rig;
        makeTree(rig);
        std::string title = "T";
        std::string mask = "*.*";
        Dialog dialog{rig.console(), rig.services(), title, mask};
        // The callback refers to rig, which lives until the end of this round of the loop, as the
        // dialog does.
        rig.dos().setScreenOutput(
            [&rig](std::string_view text) { rig.console().writeCommandOutput(text); });
        for (const std::string& directory : c.startAt) {
            rig.services().changeDirectory(directory);
        }
        dialog.selectedName = c.selectedName;
        // With the trap on, a refused drive is recorded in lastError. The code is cleared after
        // the moves of startAt, so what is checked below comes from changeToEntry.
        rig.services().errorTrap.on = true;
        rig.services().errorTrap.lastError = 0;
        changeToEntry(dialog);
        // Holds for the refused drive and the missing directory too: the state alone does not tell
        // that the directory is a different one.
        EXPECT_EQ(dialog.state, DialogState::DirChanged);
        EXPECT_EQ(rig.dos().currentDrive(), c.drive);
        EXPECT_EQ(rig.services().getCurrentDirectory(), c.directory);
        // A refused drive leaves a code above lastFatalCode. A missing directory leaves 0 although
        // nothing changed, so lastError does not tell whether the change took place either.
        if (c.driveRefused) {
            EXPECT_GT(rig.services().errorTrap.lastError, lastFatalCode);
        } else {
            EXPECT_EQ(rig.services().errorTrap.lastError, 0);
        }
    }
}

// Command output must not show anywhere around the dialog either.
void expectBlankAroundTheDialog(const DialogRig& rig) {
    // Rows and columns count from 1. A row outside the dialog is checked over its full width, a
    // row of the dialog in two strips. If left were 21 and right 60 on 80 columns, the strips
    // would be cells 1 to 20 and 61 to 80.
    for (int row = 1; row <= screenRows; ++row) {
        const bool dialogRow = row >= layout::top && row <= layout::bottom;
        const int widthBefore = dialogRow ? layout::left - 1 : screenColumns;
        EXPECT_EQ(rig.text(row, 1, widthBefore), std::string(widthBefore, ' ')) << "row " << row;
        if (dialogRow) {
            const int widthAfter = screenColumns - layout::right;
            EXPECT_EQ(rig.text(row, layout::right + 1, widthAfter), std::string(widthAfter, ' '))
                << "row " << row;
        }
    }
}

// clang-format off
// The dialog's colours after a directory change: the first entry of the directory
// pane highlighted, nothing else.
const std::string firstDirectoryHighlighted = R"(
TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................HHHHHHHHHHHH....
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
)";
// clang-format on

std::string padded(const std::string& text, std::size_t width) {
    // The text must not be longer than width: the subtraction is unsigned and would wrap to a huge
    // count. It counts bytes, which equal screen cells only for plain ASCII. "C:\" padded to 6
    // gets three blanks.
    return text + std::string(width - text.size(), ' ');
}

TEST(DirectoryChange, ThroughTheDialog) {
    struct Case {
        std::string name;
        std::function<void(DialogRig&)> prepare;
        std::vector<std::string> keys;
        std::string shownDirectory;
        // Compared as it stands, so it is written with all 12 cells; shownDirectory and
        // firstFileRecord are padded by the test instead.
        std::string firstDirRecord;
        std::string firstFileRecord;  // blank: no file
    };
    // The root of C lists its subdirectories, TMP, then [-A-], [-C-] and [-D-]. With no
    // file at the root, Tab from the name field goes straight to the directory pane.
    const std::vector<Case> cases = {
        {"into a subdirectory",
         [](DialogRig& rig) { rig.tree.writeFile("c/SUB/A.TXT"); },
         {keys::tab, keys::enter},
         "C:\\SUB",
         "..          ",
         "A       .TXT"},
        {"up with \"..\": the first record lit, not the directory left",
         [](DialogRig& rig) {
             // AAA sorts before SUB, so Down is needed to reach SUB, and after going up the first
             // record differs from the directory just left. Without AAA, SUB would be first and a
             // highlight that followed it would go unnoticed.
             rig.tree.makeDirectory("c/AAA");
             rig.tree.makeDirectory("c/SUB");
         },
         {keys::tab, keys::down, keys::enter, keys::enter},
         "C:\\",
         "AAA         ",
         ""},
        {"the drive entry of another mounted drive",
         [](DialogRig& rig) {
             // At D's root DDIR comes before the drive entries, so it is the first record after
             // the change.
             rig.tree.makeDirectory("d/DDIR");
             rig.tree.writeFile("d/D.TXT");
         },
         {keys::tab, keys::end, keys::enter},
         "D:\\",
         "DDIR        ",
         "D       .TXT"},
        {"the drive entry of the current drive: its root",
         [](DialogRig& rig) { rig.tree.makeDirectory("c/SUB"); },
         // In SUB: "..", [-A-], [-C-], [-D-].
         {keys::tab, keys::enter, keys::end, keys::up, keys::enter},
         "C:\\",
         "SUB         ",
         ""},
        {"drive A, not mounted: nothing changes",
         [](DialogRig& rig) { rig.tree.makeDirectory("c/SUB"); },
         {keys::tab, keys::enter, keys::down, keys::enter},
         "C:\\SUB",
         "..          ",
         ""},
        {"a directory removed between the listing and Enter",
         [](DialogRig& rig) {
             rig.tree.makeDirectory("c/GONE");
             // Keys count from 0, so this runs after Tab and just before Enter, when GONE is
             // already listed and highlighted. The hook is set before the run starts.
             rig.console().beforeKey(1, [&rig] { fs::remove(rig.tree.path("c/GONE")); });
         },
         {keys::tab, keys::enter},
         "C:\\",
         "TMP         ",
         ""},
        {"a directory with an extension",
         [](DialogRig& rig) { rig.tree.writeFile("c/OLD.DIR/X.TXT"); },
         {keys::tab, keys::enter},
         "C:\\OLD.DIR",
         "..          ",
         "X       .TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogRig rig;
        c.prepare(rig);
        const auto outcome = rig.run(c.keys);
        // An empty result means that the dialog still waits for a key, so its screen can be
        // examined. If it had ended, the checks below would have no dialog to look at.
        ASSERT_FALSE(outcome.result) << "the dialog ended";
        EXPECT_EQ(rig.text(layout::directoryRow, layout::directoryColumn, layout::directoryWidth),
                  padded(c.shownDirectory, layout::directoryWidth));
        EXPECT_EQ(rig.text(layout::firstPaneRow, layout::dirPaneColumn, layout::entryWidth),
                  c.firstDirRecord);
        EXPECT_EQ(rig.focus(), Focus::DirectoryList);
        // Compares the whole dialog, so a highlight left behind in the file pane or on a button
        // fails as well.
        EXPECT_EQ(colourMap(rig.screen(), layout::dialog), firstDirectoryHighlighted);
        EXPECT_EQ(rig.text(layout::firstPaneRow, layout::filePaneColumn, layout::entryWidth),
                  padded(c.firstFileRecord, layout::entryWidth));
        // Starts one cell in and is two cells shorter than the dialog, which leaves out the frame
        // on both sides.
        EXPECT_EQ(rig.text(layout::messageRow, layout::left + 1, layout::width - 2),
                  std::string(layout::width - 2, ' '))
            << "no message";
        expectBlankAroundTheDialog(rig);
        EXPECT_EQ(rig.console().beeps(), 0);
    }
}

// FILE.TXT exists only in SUB, so the accepted path shows that the list was rebuilt there and that
// the new directory went into the result.
TEST(DirectoryChange, AcceptAFileInASubdirectory) {
    DialogRig rig;
    rig.tree.writeFile("c/SUB/FILE.TXT");
    // Into SUB, Shift+Tab to its file list, Enter takes FILE.TXT, Enter accepts.
    const auto outcome =
        rig.run({keys::tab, keys::enter, keys::shiftTab, keys::enter, keys::enter});
    EXPECT_EQ(outcome.result, "C:\\SUB\\FILE.TXT");
    EXPECT_EQ(rig.services().getCurrentDirectory(), "SUB") << "the change outlasts the dialog";
}

}  // namespace
}  // namespace fileopen::test
