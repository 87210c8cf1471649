// The whole dialog over a directory of hostile and odd host names: each directory
// can be entered through the directory pane and each file picked through the file
// pane under its 8.3 name, the dialog's commands do nothing else, and nothing but
// printable characters reaches the screen and the terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/console/finalscreen.h"
#include "support/dialogrig.h"
#include "support/hostilenames.h"
#include "support/keys.h"
#include "support/layout.h"

namespace fileopen::test {
namespace {

namespace fs = std::filesystem;

// The rig with drive D the hostile directory and the dialog starting there.
struct HostileRig {
    HostileRig() {
        makeHostileNames(rig.tree, "d");
        rig.workingDirectory = rig.tree.path("d").string();
    }

    // The entries of one listing of D:\ as the dialog's own command lists them.
    std::vector<ListingEntry> listed(const std::string& switches) {
        const std::string listing = "c/LISTING.TXT";
        rig.dos().runCommand("DIR D:\\*.* " + switches + " >C:\\LISTING.TXT");
        ListingCheck check = checkListing(rig.tree.readFile(listing));
        EXPECT_EQ(check.problems, std::vector<std::string>{}) << switches;
        fs::remove(rig.tree.path(listing));
        return check.entries;
    }

    // One dialog call with the keys; the screen is kept just before the last key.
    DialogRig::Outcome runKeepingLastScreen(const std::vector<std::string>& keys) {
        lastKey = keysUsed + keys.size() - 1;
        keysUsed += keys.size();
        rig.captureBeforeKey(lastKey);
        return rig.run(keys);
    }
    const TextScreen& lastScreen() const { return rig.captured(lastKey); }
    std::string lastRowText(int row, int column, std::size_t width) const {
        return lastScreen().rowText(row).substr(static_cast<std::size_t>(column - 1), width);
    }

    DialogRig rig;
    std::size_t keysUsed = 0;
    std::size_t lastKey = 0;
};

std::vector<std::string> downs(std::size_t count) {
    return std::vector<std::string>(count, keys::down);
}

std::vector<std::string> joined(const std::vector<std::vector<std::string>>& parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

void expectOnlyPrintable(const TextScreen& screen) {
    EXPECT_EQ(controlCellOf(screen), "");
    for (const bool utf8 : {true, false}) {
        EXPECT_EQ(terminalTextProblem(finalScreenText(screen, utf8, ColourMode::Eight), utf8), "")
            << (utf8 ? "UTF-8" : "ASCII");
    }
}

TEST(HostileNamesDialog, EachDirectoryIsEnteredAndEachFilePickedUnderItsShortName) {
    HostileRig hostile;
    DialogRig& rig = hostile.rig;
    const std::vector<ListingEntry> files = hostile.listed("/A-D /ON");
    const std::vector<ListingEntry> directories = hostile.listed("/AD /ON");
    const std::set<std::string> before = entriesBelow(rig.tree.root());

    for (const HostileName& row : hostileNames()) {
        SCOPED_TRACE(row.what);
        const std::vector<ListingEntry>& pane = row.isDirectory ? directories : files;
        std::size_t index = 0;
        while (index < pane.size() && rig.dos().hostPathOf("D:\\" + pane[index].dosName) !=
                                          rig.tree.path("d/" + row.hostName).string()) {
            ++index;
        }
        ASSERT_LT(index, pane.size()) << "not listed";
        const std::string& dosName = pane[index].dosName;

        if (row.isDirectory) {
            // Tab to the file pane, Tab to the directory pane, down to the entry,
            // Enter; then Esc in the directory shown.
            const DialogRig::Outcome outcome = hostile.runKeepingLastScreen(
                joined({{keys::tab, keys::tab}, downs(index), {keys::enter, keys::esc}}));
            EXPECT_EQ(outcome.result, "");
            EXPECT_EQ(hostile.lastRowText(layout::directoryRow, layout::directoryColumn,
                                          3 + dosName.size()),
                      "D:\\" + dosName);
            EXPECT_EQ(hostile.lastRowText(layout::firstPaneRow, layout::dirPaneColumn,
                                          layout::entryWidth),
                      "..          ");
            EXPECT_EQ(rig.services().getCurrentDirectory(), dosName);
            EXPECT_EQ(rig.dos().hostPathOf("."), rig.tree.path("d/" + row.hostName).string());
            rig.services().changeDirectory("D:\\");
        } else {
            // Tab to the file pane, down to the entry, Enter takes it into the
            // name field, Enter accepts.
            const DialogRig::Outcome outcome = hostile.runKeepingLastScreen(
                joined({{keys::tab}, downs(index), {keys::enter, keys::enter}}));
            EXPECT_EQ(outcome.result, "D:\\" + dosName);
            EXPECT_EQ(hostile.lastRowText(layout::nameRow, layout::nameColumn, dosName.size()),
                      dosName);
            ASSERT_TRUE(outcome.result.has_value());
            EXPECT_EQ(rig.dos().hostPathOf(*outcome.result),
                      rig.tree.path("d/" + row.hostName).string());
        }
        expectOnlyPrintable(hostile.lastScreen());
        expectOnlyPrintable(rig.screen());
    }
    EXPECT_EQ(entriesBelow(rig.tree.root()), before);
}

}  // namespace
}  // namespace fileopen::test
