// The working directory as the dialog shows it and builds its result from, and the
// drive list probed once per DOS machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog/dialog.h"
#include "platform/errortrap.h"
#include "support/dialogrig.h"
#include "support/keys.h"
#include "support/layout.h"

namespace fileopen::test {
namespace {

// Keys from the name field down a chain of single subdirectories (no files on the
// way): Tab to the directory pane, Enter on the first entry of the root (which sorts
// before TMP), then Down past ".." and Enter at each further level.
std::vector<std::string> keysDown(std::size_t levels) {
    std::vector<std::string> keys = {keys::tab, keys::enter};
    for (std::size_t level = 1; level < levels; ++level) {
        keys.push_back(keys::down);
        keys.push_back(keys::enter);
    }
    return keys;
}

// The name field emptied, Enter: the result is the current path alone.
const std::vector<std::string> acceptEmptyField = {keys::backspace, keys::backspace,
                                                   keys::backspace, keys::enter};

TEST(CurrentDirectory, ShownAndUsedAsThePathPrefix) {
    struct Case {
        std::string name;
        std::string directory;  // under c/, "" for the root
        std::size_t levels;
        std::string shown;  // the directory shown
        std::string result;
    };
    const std::string deep36 = "AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDD";
    const std::string deep37 = "AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDD";
    const std::vector<Case> cases = {
        {"the root", "", 0, "C:\\", "C:\\"},
        {"two levels", "DOS/UTIL", 2, "C:\\DOS\\UTIL", "C:\\DOS\\UTIL\\"},
        {"36 characters are shown whole", "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDD", 4, "C:\\" + deep36,
         "C:\\" + deep36 + "\\"},
        {"37 characters: first 3, \"...\", last 30", "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDD", 4,
         "C:\\..." + ("C:\\" + deep37).substr(7), "C:\\" + deep37 + "\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogRig rig;
        if (!c.directory.empty()) {
            rig.tree.makeDirectory("c/" + c.directory);
        }
        std::string shown;
        std::vector<std::string> keys;
        if (c.levels > 0) {
            keys = keysDown(c.levels);
            keys.push_back(keys::shiftTab);  // back to the name field, the empty file list skipped
        }
        rig.console().beforeKey(keys.size(), [&] {
            shown = rig.text(layout::directoryRow, layout::directoryColumn, layout::directoryWidth);
        });
        keys.insert(keys.end(), acceptEmptyField.begin(), acceptEmptyField.end());
        const auto outcome = rig.run(keys);
        EXPECT_EQ(shown, c.shown + std::string(layout::directoryWidth - c.shown.size(), ' '));
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(rig.colours(layout::directoryRow, layout::directoryColumn), "0/7");
    }
}

TEST(DriveProbe, OffersAAndTheDrivesCToZThatAnswer) {
    struct Case {
        std::string name;
        std::string mounted;  // drive letters with a host directory each
        std::string driveLetters;
    };
    const std::vector<Case> cases = {
        {"C and D", "CD", "ACD"},
        {"C alone", "C", "AC"},
        {"A is offered untested", "AC", "AC"},
        {"B is never offered", "BCE", "ACE"},
        {"up to Z, in order", "CDMZ", "ACDMZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogRig rig;
        rig.drives.clear();
        for (char letter : c.mounted) {
            const std::string dir = std::string("drive-") + letter;
            rig.tree.makeDirectory(dir);
            rig.drives.push_back({letter, rig.tree.path(dir).string()});
        }
        rig.workingDirectory = rig.tree.path("drive-C").string();
        std::string title = "T";
        std::string mask = "*.*";
        Dialog dialog{rig.console(), rig.services(), title, mask};
        rig.services().errorTrap.on = true;
        probeDrives(dialog);
        EXPECT_EQ(rig.services().driveLetters(), c.driveLetters);
        EXPECT_EQ(rig.services().errorTrap.lastError, 0) << "whatever the last drive reported";
    }
}

TEST(DriveProbe, FirstCallOfARunStartsAtTheRootOfTheCurrentDrive) {
    DialogRig rig;
    rig.tree.makeDirectory("c/SUB");
    rig.workingDirectory = rig.tree.path("c/SUB").string();
    rig.run({});
    EXPECT_EQ(rig.services().driveLetters(), "ACD");
    EXPECT_EQ(rig.services().errorTrap.lastError, 0);
    EXPECT_EQ(rig.text(layout::directoryRow, layout::directoryColumn, 4), "C:\\ ");
    EXPECT_EQ(rig.services().getCurrentDirectory(), "");
}

TEST(DriveProbe, SecondCallOfARunDoesNotProbeAgain) {
    DialogRig rig;
    rig.tree.makeDirectory("c/SUB");
    // First call: into SUB, then Esc. The change stays in force.
    const auto first = rig.run({keys::tab, keys::enter, keys::esc});
    ASSERT_EQ(first.result, "");
    ASSERT_EQ(rig.services().driveLetters(), "ACD");
    // Second call in the same run: it starts in SUB, with the same drive entries.
    const auto second = rig.run({keys::tab, keys::end});
    EXPECT_FALSE(second.result);
    EXPECT_EQ(rig.text(layout::directoryRow, layout::directoryColumn, 7), "C:\\SUB ");
    // End reaches the last drive entry.
    // clang-format off
    EXPECT_EQ(screenText(rig.screen(), layout::dirPaneBox), R"(
┌──────────────┐
│ ..           │
│ [-A-]        │
│ [-C-]        │
│ [-D-]        │
│              │
│              │
│              │
│              │
│              │
│              │
└──────────────┘
)");
    EXPECT_EQ(colourMap(rig.screen(), layout::dirPaneBox), R"(
................
................
................
................
..HHHHHHHHHHHH..
................
................
................
................
................
................
................
)");
    // clang-format on
    EXPECT_EQ(rig.focus(), Focus::DirectoryList);
    EXPECT_EQ(rig.services().driveLetters(), "ACD");
}

// Two machines with different drives, one console, one dialog call on each: each
// call offers the drives of its own machine, and each machine keeps its own list.
TEST(DriveProbe, EachMachineOffersItsOwnDrives) {
    struct Machine {
        char otherDrive;  // mounted beside C
        std::string driveLetters;
        std::string dirPane;  // after Tab and End
        std::string notOffered;
    };
    // clang-format off
    const std::vector<Machine> machines = {
        {'D', "ACD", R"(
┌──────────────┐
│ TMP          │
│ [-A-]        │
│ [-C-]        │
│ [-D-]        │
│              │
│              │
│              │
│              │
│              │
│              │
└──────────────┘
)", "[-E-]"},
        {'E', "ACE", R"(
┌──────────────┐
│ TMP          │
│ [-A-]        │
│ [-C-]        │
│ [-E-]        │
│              │
│              │
│              │
│              │
│              │
│              │
└──────────────┘
)", "[-D-]"},
    };
    const std::string lastEntryHighlighted = R"(
................
................
................
................
..HHHHHHHHHHHH..
................
................
................
................
................
................
................
)";
    // clang-format on
    DialogRig rig;
    std::vector<DosMachine> dos;
    for (const Machine& machine : machines) {
        const std::string other(1, static_cast<char>(machine.otherDrive + 'a' - 'A'));
        rig.tree.makeDirectory(other);
        const DriveTable drives = {{'C', rig.tree.path("c").string()},
                                   {machine.otherDrive, rig.tree.path(other).string()}};
        dos.emplace_back(drives, rig.environment, rig.workingDirectory);
    }
    const std::vector<std::string> keys = {keys::tab, keys::end, keys::esc};
    for (std::size_t i = 0; i < machines.size(); ++i) {
        SCOPED_TRACE(machines[i].driveLetters);
        const std::size_t beforeEsc = keys.size() * i + 2;
        rig.captureBeforeKey(beforeEsc);
        EXPECT_EQ(rig.run(dos[i], keys).result, "");
        const TextScreen& screen = rig.captured(beforeEsc);
        EXPECT_EQ(screenText(screen, layout::dirPaneBox), machines[i].dirPane);
        EXPECT_EQ(colourMap(screen, layout::dirPaneBox), lastEntryHighlighted);
        EXPECT_EQ(screenText(screen, wholeScreen).find(machines[i].notOffered), std::string::npos);
    }
    for (std::size_t i = 0; i < machines.size(); ++i) {
        EXPECT_EQ(dosServices(dos[i]).driveLetters(), machines[i].driveLetters);
    }
}

}  // namespace
}  // namespace fileopen::test
