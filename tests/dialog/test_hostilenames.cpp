// The whole dialog over a directory of hostile and odd host names: each directory
// can be entered through the directory pane and each file picked through the file
// pane under its 8.3 name, the dialog's commands do nothing else, and nothing but
// printable characters reaches the screen and the terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fileopen/cp437.h"
#include "platform/console/finalscreen.h"
#include "support/dialogrig.h"
#include "support/focus.h"
#include "support/hostilenames.h"
#include "support/keys.h"
#include "support/layout.h"

namespace fileopen::test {
namespace {

namespace fs = std::filesystem;

// The rig with drive D the hostile directory and the dialog starting there.
struct HostileRig {
    // The names are made under the host directory that backs drive D, and the working directory is
    // that same host path, so a dialog run from this rig starts at D:\.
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
        // The file goes again at once, so that it is missing both from the snapshot of the tree
        // that a test takes and from the root of C.
        fs::remove(rig.tree.path(listing));
        return check.entries;
    }

    // One dialog call with the keys; the screen is kept just before the last key.
    DialogRig::Outcome runKeepingLastScreen(const std::vector<std::string>& keys) {
        // Key numbers run on over all the calls of one rig, so keysUsed is the number of this
        // call's first key. A first call with 4 keys keeps the screen before key 3, and a second
        // with 5 keys the one before key 8. The keys must not be empty, since the subtraction
        // would then name a key of an earlier call or wrap around.
        lastKey = keysUsed + keys.size() - 1;
        keysUsed += keys.size();
        // The capture has to be requested before the run, as the screen is taken while the keys
        // are being consumed.
        rig.captureBeforeKey(lastKey);
        return rig.run(keys);
    }
    // Meaningful only after runKeepingLastScreen, which sets lastKey and has the screen captured.
    const TextScreen& lastScreen() const { return rig.captured(lastKey); }
    // Rows and columns count from 1 as on the screen, while the row's text is indexed from 0, with
    // one byte for each cell.
    std::string lastRowText(int row, int column, std::size_t width) const {
        return lastScreen().rowText(row).substr(static_cast<std::size_t>(column - 1), width);
    }

    DialogRig rig;
    // Keys given to the rig so far; a test that calls rig.run directly must add its own keys here,
    // or later captures name the wrong key.
    std::size_t keysUsed = 0;
    std::size_t lastKey = 0;
};

// The Down keys that move the highlight from the first entry to the one at index count; for the
// first entry itself there are none.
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

// Checks the cells themselves and then the text that would go to a terminal, once as UTF-8 and
// once as ASCII, because the two encodings turn cells into bytes differently.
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
    // The index of an entry in these lists becomes a number of Down presses below, so the switches
    // must give the entries and the order that the panes show: files alone or directories alone,
    // by name.
    const std::vector<ListingEntry> files = hostile.listed("/A-D /ON");
    const std::vector<ListingEntry> directories = hostile.listed("/AD /ON");
    // Names of everything in the fixture before the first dialog call, for the comparison at the
    // end.
    const std::set<std::string> before = entriesBelow(rig.tree.root());

    for (const HostileName& row : hostileNames()) {
        SCOPED_TRACE(row.what);
        const std::vector<ListingEntry>& pane = row.isDirectory ? directories : files;
        std::size_t index = 0;
        // The short name is found by going backwards: each listed 8.3 name is mapped to its host
        // path until one gives this row's host name. A name that maps to nothing compares unequal
        // and is passed over.
        while (index < pane.size() && rig.dos().hostPathOf("D:\\" + pane[index].dosName) !=
                                          rig.tree.path("d/" + row.hostName).string()) {
            ++index;
        }
        // Must stop the test here, as the next line would read past the end of the pane.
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
            // Enter changed the current directory for real, and Esc does not change it back; the
            // short name and the host path must both agree with the row.
            EXPECT_EQ(rig.services().getCurrentDirectory(), dosName);
            EXPECT_EQ(rig.dos().hostPathOf("."), rig.tree.path("d/" + row.hostName).string());
            // The indexes count entries of D:\, so the next dialog call has to begin there again.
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
        // Both the screen before the last key and the one left when the dialog has ended are
        // checked.
        expectOnlyPrintable(hostile.lastScreen());
        expectOnlyPrintable(rig.screen());
    }
    // Entering, picking and cancelling left no file behind and removed or renamed none, whatever
    // the names contain.
    EXPECT_EQ(entriesBelow(rig.tree.root()), before);
}

// NAME or NAME.EXT of a list entry's twelve characters.
std::string dosNameOfEntry(const std::string& entry) {
    const auto trimmed = [](std::string text) {
        // For a text of blanks alone the search gives npos, and npos + 1 wraps to 0, so the whole
        // text is erased. This is how an entry without an extension yields an empty one.
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    };
    const std::string name = trimmed(entry.substr(0, 8));
    // Position 8 holds the dot or a blank and is skipped: "CONFIG  .SYS" gives CONFIG and SYS,
    // joined again as CONFIG.SYS.
    const std::string extension = trimmed(entry.substr(9, 3));
    return extension.empty() ? name : name + "." + extension;
}

// Repeats a whole string, which the string constructor with a count cannot do for a character of
// two bytes in UTF-8.
std::string repeatedText(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

// With long names shown, each hostile name highlighted in its list shows on the
// long name row as printable characters, one cell each, cut in the middle to the
// row's 36 cells, the frame's lines and margins beside it untouched.
TEST(HostileNamesDialog, EachLongNameIsShownPrintableWithinItsRow) {
    HostileRig hostile;
    DialogRig& rig = hostile.rig;
    rig.extras.longNames = true;
    const std::string e = "\xc3\xa9";  // é
    // Host names with the text their row must show. An unshowable character becomes one question
    // mark, as does each byte that is not valid UTF-8. The cut counts characters, not bytes: 255
    // times f gives 16 + 3 + 17 = 36 cells, and 127 times é with an h gives 16 + 3 + 16 + 1. Some
    // literals are split after a hex escape because the digits that follow would otherwise be read
    // as part of it.
    const std::map<std::string, std::string> expected = {
        {"line\nbreak.txt", "line?break.txt"},
        {"esc\x1b[2J\x1b[H.txt", "esc?[2J?[H.txt"},
        {"title\x1b]0;owned\x07.txt", "title?]0;owned?.txt"},
        {"ctl\x01\x07\x08\x09\x0d\x1a.txt", "ctl??????.txt"},
        {"del\x7f.txt", "del?.txt"},
        {"csi\xc2\x9b"
         "31m.txt",
         "csi?31m.txt"},
        {"raw\x9b"
         "31m.txt",
         "raw?31m.txt"},
        {"bad\xff\xfe\xc0\xaf.txt", "bad????.txt"},
        {"cut\xe2\x82", "cut??"},
        {std::string(255, 'f'), std::string(16, 'f') + "..." + std::string(17, 'f')},
        {std::string(251, 'g') + ".txt",
         std::string(16, 'g') + "..." + std::string(13, 'g') + ".txt"},
        {repeatedText(e, 127) + "h", repeatedText(e, 16) + "..." + repeatedText(e, 16) + "h"},
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe3\x83\x95\xe3\x82\xa1"
         "\xe3\x82\xa4\xe3\x83\xab.txt",
         "????????.txt"},
        {"\xef\xbc\xa1\xef\xbc\xa2\xef\xbc\xa3.txt", "ABC.txt"},
        {"two words.txt", "two words.txt"},
        {"dir\x1b[31mred", "dir?[31mred"},
        {"dir\x1b]0;title\x07", "dir?]0;title?"},
        {"dir\xff bad", "dir? bad"},
        {std::string(255, 'D'), std::string(16, 'D') + "..." + std::string(17, 'D')},
        {"\xe8\xb3\x87\xe6\x96\x99", "??"},
    };
    const std::vector<ListingEntry> files = hostile.listed("/A-D /ON");
    const std::vector<ListingEntry> directories = hostile.listed("/AD /ON");
    std::set<std::string> checked;
    for (const bool inDirectories : {false, true}) {
        SCOPED_TRACE(inDirectories ? "directory list" : "file list");
        const std::size_t count = (inDirectories ? directories : files).size();
        std::vector<std::string> keys = {keys::tab};
        if (inDirectories) {
            keys.push_back(keys::tab);
        }
        // Number of the first key after the Tabs; the screen just before it shows the first entry
        // highlighted. With 3 files the keys are Tab, Down, Down, Esc, and the screens before keys
        // 1, 2 and 3 show the three entries in turn.
        const std::size_t firstShown = hostile.keysUsed + keys.size();
        for (std::size_t i = 1; i < count; ++i) {
            keys.push_back(keys::down);
        }
        keys.push_back(keys::esc);
        for (std::size_t key = firstShown; key < hostile.keysUsed + keys.size(); ++key) {
            rig.captureBeforeKey(key);
        }
        // Added only after the captures are requested, since their loop still needs the old count;
        // the loop below uses the new one as its end.
        hostile.keysUsed += keys.size();
        rig.run(keys);
        const int column = inDirectories ? layout::dirPaneColumn : layout::filePaneColumn;
        for (std::size_t key = firstShown; key < hostile.keysUsed; ++key) {
            const TextScreen& screen = rig.captured(key);
            // The list scrolls, so the highlighted row is not the entry's index; the name is read
            // off the screen instead. A negative row means that nothing is highlighted.
            const int row = highlightedPaneRow(screen, column);
            ASSERT_GE(row, 0) << "before key " << key;
            const std::string dosName = dosNameOfEntry(
                screen.rowText(layout::firstPaneRow + row).substr(column - 1, layout::entryWidth));
            SCOPED_TRACE(dosName);
            const std::string shown = screen.rowText(7).substr(layout::left - 1, layout::width);
            // B3 is the vertical frame line in code page 437. A line and a blank on either side
            // leave 36 of the dialog's 40 cells for the name.
            EXPECT_EQ(shown.substr(0, 2), "\xB3 ");
            EXPECT_EQ(shown.substr(layout::width - 2), " \xB3");
            EXPECT_TRUE(isPrintableCp437(shown)) << cp437ToUtf8(shown);
            for (int cell = layout::left; cell <= layout::right; ++cell) {
                EXPECT_EQ(screen.cell(7, cell).text, 0);
                EXPECT_EQ(screen.cell(7, cell).background, 7);
            }
            expectOnlyPrintable(screen);
            const std::optional<std::string> hostPath = rig.dos().hostPathOf("D:\\" + dosName);
            ASSERT_TRUE(hostPath.has_value());
            const std::string hostName = fs::path(*hostPath).filename().string();
            if (const auto wanted = expected.find(hostName); wanted != expected.end()) {
                // In code page 437 one byte is one cell, so the padding to 36 must come after the
                // conversion; é takes two bytes before it and one after.
                std::string cells = utf8ToCp437(wanted->second);
                cells.resize(36, ' ');
                EXPECT_EQ(cp437ToUtf8(shown.substr(2, 36)), cp437ToUtf8(cells));
                // Only names from the table enter this set, so equal sizes at the end prove that
                // none of them was missed.
                checked.insert(hostName);
            }
        }
    }
    EXPECT_EQ(checked.size(), expected.size()) << "each expected name was highlighted";
}

}  // namespace
}  // namespace fileopen::test
