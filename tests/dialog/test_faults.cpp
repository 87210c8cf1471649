// Faults on disk while the dialog runs: what the user sees and what is left on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos/dosservices.h"
#include "support/dialogrig.h"
#include "support/keys.h"
#include "support/layout.h"

namespace fileopen::test {
namespace {

namespace fs = std::filesystem;

// A case either ends with an accepted path or leaves the dialog waiting. Only the waiting cases
// fill in directoryShown and dirPane; left empty, they switch off the checks of the screen.
struct FaultCase {
    std::string name;
    std::function<void(DialogRig&)> prepare;      // before the dialog starts
    std::function<void(DialogRig&)> betweenKeys;  // just before the last key
    std::vector<std::string> keys;
    std::optional<std::string> result;  // empty: the dialog still waits after the keys
    std::string directoryShown;         // the first 12 cells of the directory shown
    std::vector<std::string> dirPane;   // the first rows of the directory pane
};

// Reads the cells on the screen, not the records, from the first pane row downwards. A row below
// the last entry comes back as 12 blanks.
std::vector<std::string> dirPaneRows(const DialogRig& rig, std::size_t count) {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < count; ++i) {
        rows.push_back(rig.text(layout::firstPaneRow + static_cast<int>(i), layout::dirPaneColumn,
                                layout::entryWidth));
    }
    return rows;
}

// Accepting a name does not look for the file again, so A.TXT is returned although it has just
// been removed. Likewise the drive entries stay as first found: [-D-] is still offered after its
// directory has vanished, and choosing it changes nothing except that the highlight returns to the
// first row.
TEST(Faults, TheDialogGoesOnAndLosesNothing) {
    const std::vector<FaultCase> cases = {
        {"a file removed between the listing and Enter",
         [](DialogRig& rig) { rig.tree.writeFile("c/A.TXT", "a"); },
         [](DialogRig& rig) { fs::remove(rig.tree.path("c/A.TXT")); },
         {keys::tab, keys::enter, keys::enter},
         "C:\\A.TXT",
         "",
         {}},
        {"a drive whose directory vanished before the probe is not offered",
         [](DialogRig& rig) { rig.drives[1].hostDirectory = rig.tree.path("gone").string(); },
         nullptr,
         {keys::tab},
         std::nullopt,
         "C:\\         ",
         {"TMP         ", "[-A-]       ", "[-C-]       ", "            "}},
        {"a drive that vanished after the probe cannot be chosen",
         nullptr,
         [](DialogRig& rig) { fs::remove_all(rig.tree.path("d")); },
         {keys::tab, keys::down, keys::down, keys::down, keys::enter},
         std::nullopt,
         "C:\\         ",
         {"TMP         ", "[-A-]       ", "[-C-]       ", "[-D-]       "}},
        {"a link loop is a file that can be picked",
         [](DialogRig& rig) { fs::create_symlink("LOOP", rig.tree.path("c/LOOP")); },
         nullptr,
         {keys::tab, keys::enter, keys::enter},
         "C:\\LOOP",
         "",
         {}},
        {"a link to a directory outside the drive is a file that leads nowhere",
         [](DialogRig& rig) {
             // The directory outside lies beside c and d in the fixture, so no drive contains it.
             // OUT then counts as a file: Tab stops at the file list and the two Enters take and
             // accept it.
             rig.tree.writeFile("outside/INSIDE.TXT");
             fs::create_directory_symlink(rig.tree.path("outside"), rig.tree.path("c/OUT"));
         },
         nullptr,
         {keys::tab, keys::enter, keys::enter},
         "C:\\OUT",
         "",
         {}},
        {"with DOSLINKS=follow it is entered, and .. comes back",
         [](DialogRig& rig) {
             // Must be set before the dialog starts. OUT is now the first directory and the root
             // has no file, so Tab goes to the directory pane; the first Enter goes in, the second
             // takes ".." back to C:\.
             rig.environment["DOSLINKS"] = "follow";
             rig.tree.writeFile("outside/INSIDE.TXT");
             fs::create_directory_symlink(rig.tree.path("outside"), rig.tree.path("c/OUT"));
         },
         nullptr,
         {keys::tab, keys::enter, keys::enter},
         std::nullopt,
         "C:\\         ",
         {"OUT         ", "TMP         ", "[-A-]       ", "[-C-]       "}},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        DialogRig rig;
        // Either hook may be null, and calling an empty std::function throws.
        if (c.prepare) {
            c.prepare(rig);
        }
        if (c.betweenKeys) {
            // Keys count from 0: with Tab, Enter, Enter the fault comes before key 2, the Enter
            // that accepts. The list of keys must not be empty, or the unsigned subtraction wraps.
            rig.console().beforeKey(c.keys.size() - 1, [&] { c.betweenKeys(rig); });
        }
        const auto outcome = rig.run(c.keys);
        EXPECT_EQ(outcome.result, c.result);
        if (!c.directoryShown.empty()) {
            EXPECT_EQ(rig.text(layout::directoryRow, layout::directoryColumn, 12),
                      c.directoryShown);
            // Compares the full row including both frame characters, so a message that overwrote
            // the frame would fail too.
            EXPECT_EQ(rig.text(layout::messageRow, layout::left, layout::width),
                      "│" + std::string(layout::width - 2, ' ') + "│")
                << "no message";
        }
        if (!c.dirPane.empty()) {
            EXPECT_EQ(dirPaneRows(rig, c.dirPane.size()), c.dirPane);
            EXPECT_EQ(rig.focus(), Focus::DirectoryList);
            // Rows of the pane count from 0 here, so this is the first entry.
            EXPECT_EQ(highlightedPaneRow(rig.screen(), layout::dirPaneColumn), 0);
        }
        EXPECT_EQ(rig.console().beeps(), 0);
    }
}

TEST(Faults, InsideALinkedDirectoryItsFilesAreListed) {
    struct Case {
        std::string name;
        std::string target;  // of the link c/OUT, in the fixture
        bool followLinksOut;
    };
    const std::vector<Case> cases = {
        {"a link to a directory of the same drive", "c/REAL", false},
        {"a link out of the drive with DOSLINKS=follow", "outside", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogRig rig;
        if (c.followLinksOut) {
            rig.environment["DOSLINKS"] = "follow";
        }
        rig.tree.writeFile(c.target + "/INSIDE.TXT");
        // OUT sorts before REAL and TMP, so it is the first entry of the directory pane and Enter
        // goes through the link in both cases.
        fs::create_directory_symlink(rig.tree.path(c.target), rig.tree.path("c/OUT"));
        // Key 2 is Esc, which closes the dialog. The screen inside the directory has to be
        // captured just before it, and the capture set up before the run.
        rig.captureBeforeKey(2);
        rig.run({keys::tab, keys::enter, keys::esc});
        // The path shows the name of the link, not of its target: six characters and two blanks.
        EXPECT_EQ(rig.capturedText(2, layout::directoryRow, layout::directoryColumn, 8),
                  "C:\\OUT  ");
        EXPECT_EQ(
            rig.capturedText(2, layout::firstPaneRow, layout::filePaneColumn, layout::entryWidth),
            "INSIDE  .TXT");
        EXPECT_EQ(
            rig.capturedText(2, layout::firstPaneRow, layout::dirPaneColumn, layout::entryWidth),
            "..          ");
    }
}

TEST(Faults, AFullFileSystemShortensTheListsAndTouchesNoUserFile) {
    struct Case {
        std::int64_t bytesLeft;
        std::string firstFileRow;
    };
    // At 14 bytes a record, 20 bytes hold the one for A.TXT and 6 bytes of the next. The
    // incomplete record must not appear, so B.TXT is missing from the list. With 0 bytes the list
    // is empty.
    for (const Case& c : std::vector<Case>{{0, "            "}, {20, "A       .TXT"}}) {
        DialogRig rig;
        rig.tree.writeFile("c/A.TXT", "first");
        rig.tree.writeFile("c/B.TXT", "second");
        // Set after the user's files are written and before the dialog starts, so the shortage
        // falls on the dialog's own files.
        rig.services().limitFileWrites(c.bytesLeft);
        // Captures the first screen the user sees, before Esc takes it away.
        rig.captureBeforeKey(0);
        const auto outcome = rig.run({keys::esc});
        EXPECT_EQ(
            rig.capturedText(0, layout::firstPaneRow, layout::filePaneColumn, layout::entryWidth),
            c.firstFileRow)
            << c.bytesLeft;
        EXPECT_EQ(rig.capturedText(0, layout::firstPaneRow + 1, layout::filePaneColumn,
                                   layout::entryWidth),
                  "            ")
            << c.bytesLeft;
        EXPECT_EQ(outcome.result, "") << "Esc still cancels";
        // Running out of space may shorten the lists, but the user's files keep their contents and
        // the scratch directory is still removed.
        EXPECT_EQ(rig.tree.readFile("c/A.TXT"), "first");
        EXPECT_EQ(rig.tree.readFile("c/B.TXT"), "second");
        EXPECT_EQ(rig.scratchDirectory(), "");
    }
}

}  // namespace
}  // namespace fileopen::test
