// Hostile and odd host names in one directory, as the DOS machine shows them: the
// DIR listing keeps its format, every name appears once under a valid 8.3 name
// that leads back to it, directories can be entered and files opened by that
// name, no command line built from it does anything else, and no control byte
// reaches the screen or the terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dosfixture.h"
#include "fileopen/cp437.h"
#include "fileopen/textscreen.h"
#include "platform/console/finalscreen.h"
#include "platform/dos/shortnames.h"
#include "support/hostilenames.h"

namespace fileopen::test {
namespace {

namespace fs = std::filesystem;

class HostileNamesTest : public DosFixture {
  protected:
    // Lists drive D's root (the hostile directory) into a file on drive C and
    // reads it back; what the command wrote to the screen must be empty.
    ListingCheck listRoot(const std::string& switches, const std::string& listingName) {
        EXPECT_EQ(run("DIR *.* " + switches + " >C:\\" + listingName), "") << switches;
        made.insert("c/" + listingName);
        return checkListing(fileContents(tree.path("c/" + listingName)));
    }

    // The host name each listed DOS name leads back to through the machine.
    std::map<std::string, const ListingEntry*> entriesByHostName(const ListingCheck& listing) {
        std::map<std::string, const ListingEntry*> byHostName;
        for (const ListingEntry& entry : listing.entries) {
            const auto hostPath = dos->hostPathOf("D:\\" + entry.dosName);
            EXPECT_TRUE(hostPath.has_value()) << entry.dosName;
            if (!hostPath) {
                continue;
            }
            EXPECT_EQ(fs::path(*hostPath).parent_path(), tree.path("d")) << entry.dosName;
            EXPECT_TRUE(byHostName.emplace(fs::path(*hostPath).filename().string(), &entry).second)
                << "two DOS names lead to " << *hostPath;
        }
        return byHostName;
    }

    DosServices* dos = nullptr;
    std::set<std::string> made;  // entries the test itself adds to the tree
};

TEST_F(HostileNamesTest, EachNameIsListedShownEnteredOrOpenedAndNothingElseHappens) {
    makeHostileNames(tree, "d");
    dos = &machine("d");
    const std::set<std::string> before = entriesBelow(tree.root());

    const ListingCheck files = listRoot("/A-D /ON", "FILES.TXT");
    const ListingCheck directories = listRoot("/AD /ON", "DIRS.TXT");
    EXPECT_EQ(files.problems, std::vector<std::string>{});
    EXPECT_EQ(directories.problems, std::vector<std::string>{});
    for (const ListingCheck* listing : {&files, &directories}) {
        for (const ListingEntry& entry : listing->entries) {
            EXPECT_TRUE(isValidShortName(entry.dosName)) << "\"" << entry.dosName << "\"";
        }
    }
    const auto fileEntries = entriesByHostName(files);
    const auto directoryEntries = entriesByHostName(directories);
    EXPECT_EQ(files.entries.size() + directories.entries.size(), hostileNames().size());

    for (const HostileName& row : hostileNames()) {
        SCOPED_TRACE(row.what);
        const auto& listed = row.isDirectory ? directoryEntries : fileEntries;
        const auto found = listed.find(row.hostName);
        ASSERT_NE(found, listed.end()) << "not listed under any DOS name";
        const ListingEntry& entry = *found->second;
        if (row.isDirectory) {
            // The command the directory pane builds: "CD " and the selected name,
            // its trailing blanks kept.
            EXPECT_EQ(run("CD " + selectedNameOf(entry.line)), "");
            EXPECT_EQ(dos->getCurrentDirectory(), entry.dosName);
            EXPECT_EQ(dos->hostPathOf("."), tree.path("d/" + row.hostName).string());
            const ListingCheck inside = listRoot("/AD /ON", "INSIDE.TXT");
            EXPECT_EQ(inside.problems, std::vector<std::string>{});
            ASSERT_EQ(inside.header.size(), 5U);
            EXPECT_EQ(inside.header[3], " Directory of D:\\" + entry.dosName);
            EXPECT_EQ(run("CD.."), "");
            EXPECT_EQ(dos->getCurrentDirectory(), "");
        } else {
            // The path the dialog returns for the picked file opens that file.
            const auto file = dos->openForReading("D:\\" + entry.dosName);
            ASSERT_TRUE(file.has_value());
            EXPECT_EQ(dos->readLine(*file), hostileContents(row));
            dos->closeFile(*file);
        }
        EXPECT_EQ(dos->errorTrap.lastError, 0);
    }

    std::set<std::string> expected = before;
    expected.insert(made.begin(), made.end());
    EXPECT_EQ(entriesBelow(tree.root()), expected);
}

// The listing's lines on the screen and on to the terminal, as the dialog's panes
// show the records: only printable cells, and terminal text without any control
// but the screen's own CSI sequences and line ends.
TEST_F(HostileNamesTest, ListedNamesReachTheTerminalWithoutControls) {
    makeHostileNames(tree, "d");
    dos = &machine("d");
    const ListingCheck files = listRoot("/A-D /ON", "FILES.TXT");
    const ListingCheck directories = listRoot("/AD /ON", "DIRS.TXT");
    TextScreen shownScreen;
    int shown = 0;  // six columns of 25 records
    for (const ListingCheck* listing : {&files, &directories}) {
        for (const ListingEntry& entry : listing->entries) {
            for (const unsigned char byte : entry.line) {
                const char32_t glyph = cp437ToUnicode(byte);
                EXPECT_FALSE(glyph < 0x20 || (glyph >= 0x7F && glyph <= 0x9F))
                    << entry.dosName << ": byte " << static_cast<int>(byte);
            }
            shownScreen.locate(shown % screenRows + 1, 1 + 13 * (shown / screenRows % 6));
            shownScreen.printText(recordOf(entry.line));
            ++shown;
        }
    }
    EXPECT_EQ(controlCellOf(shownScreen), "");
    for (const bool utf8 : {true, false}) {
        EXPECT_EQ(terminalTextProblem(finalScreenText(shownScreen, utf8, ColourMode::Eight), utf8),
                  "")
            << utf8;
    }
}

}  // namespace
}  // namespace fileopen::test
