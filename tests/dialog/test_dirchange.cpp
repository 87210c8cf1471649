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

namespace fileopen::test {
namespace {

namespace fs = std::filesystem;

void makeTree(const DialogRig& rig) {
    rig.tree.makeDirectory("c/SUB/INNER");
    rig.tree.makeDirectory("c/OLD.DIR");
    rig.tree.makeDirectory("d/DDIR");
}

TEST(ChangeToEntry, EachKindOfEntry) {
    struct Case {
        std::string name;
        std::string selectedName;
        std::vector<std::string> startAt;  // directories made current first
        char drive;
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
        Dialog dialog{rig.console(), rig.dos(), title, mask};
        rig.dos().setScreenOutput(
            [&rig](std::string_view text) { rig.console().writeCommandOutput(text); });
        for (const std::string& directory : c.startAt) {
            rig.dos().changeDirectory(directory);
        }
        dialog.selectedName = c.selectedName;
        switchOnErrorTrap();
        lastError = 0;
        changeToEntry(dialog);
        EXPECT_EQ(dialog.state, DialogState::DirChanged);
        EXPECT_EQ(rig.dos().currentDrive(), c.drive);
        EXPECT_EQ(rig.dos().getCurrentDirectory(), c.directory);
        if (c.driveRefused) {
            EXPECT_GT(lastError, lastFatalCode);
        } else {
            EXPECT_EQ(lastError, 0);
        }
    }
}

// The rows of a pane drawn highlighted.
std::vector<int> highlightedRows(const DialogRig& rig, int column) {
    std::vector<int> rows;
    for (int row = 10; row <= 19; ++row) {
        if (rig.colours(row, column) == "15/7") {
            rows.push_back(row);
        }
    }
    return rows;
}

// Command output must not show anywhere around the dialog either.
void expectBlankAroundTheDialog(const DialogRig& rig) {
    for (int row = 1; row <= 25; ++row) {
        const bool dialogRow = row >= 2 && row <= 23;
        EXPECT_EQ(rig.text(row, 1, dialogRow ? 19 : 80), std::string(dialogRow ? 19 : 80, ' '))
            << "row " << row;
        if (dialogRow) {
            EXPECT_EQ(rig.text(row, 60, 21), std::string(21, ' ')) << "row " << row;
        }
    }
}

std::string padded(const std::string& text, std::size_t width) {
    return text + std::string(width - text.size(), ' ');
}

TEST(DirectoryChange, ThroughTheDialog) {
    struct Case {
        std::string name;
        std::function<void(DialogRig&)> prepare;
        std::vector<std::string> keys;
        std::string shownDirectory;  // row 6, column 22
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
             rig.tree.makeDirectory("c/AAA");
             rig.tree.makeDirectory("c/SUB");
         },
         {keys::tab, keys::down, keys::enter, keys::enter},
         "C:\\",
         "AAA         ",
         ""},
        {"the drive entry of another mounted drive",
         [](DialogRig& rig) {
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
        ASSERT_FALSE(outcome.result) << "the dialog ended";
        EXPECT_EQ(rig.text(6, 22, 36), padded(c.shownDirectory, 36));
        EXPECT_EQ(rig.text(10, 44, 12), c.firstDirRecord);
        EXPECT_EQ(highlightedRows(rig, 44), std::vector<int>{10}) << "directory pane focus";
        EXPECT_EQ(highlightedRows(rig, 24), std::vector<int>{}) << "file pane";
        EXPECT_EQ(rig.colours(4, 34), "0/7") << "name field";
        EXPECT_EQ(rig.text(10, 24, 12), padded(c.firstFileRecord, 12));
        EXPECT_EQ(rig.text(5, 21, 38), std::string(38, ' ')) << "no message";
        expectBlankAroundTheDialog(rig);
        EXPECT_EQ(rig.console().beeps(), 0);
    }
}

TEST(DirectoryChange, AcceptAFileInASubdirectory) {
    DialogRig rig;
    rig.tree.writeFile("c/SUB/FILE.TXT");
    // Into SUB, Shift+Tab to its file list, Enter takes FILE.TXT, Enter accepts.
    const auto outcome =
        rig.run({keys::tab, keys::enter, keys::shiftTab, keys::enter, keys::enter});
    EXPECT_EQ(outcome.result, "C:\\SUB\\FILE.TXT");
    EXPECT_EQ(rig.dos().getCurrentDirectory(), "SUB") << "the change outlasts the dialog";
}

}  // namespace
}  // namespace fileopen::test
