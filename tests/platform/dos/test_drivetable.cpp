/*
 * Checks how the text of a DOSDRIVES value becomes a table of drive letters and host directories,
 * and which table is used by default. Tables are compared as text through one helper, so a failure
 * prints both in readable form. Rejected values are compared by their whole message, which makes
 * the wording part of what is tested. A last test feeds in random values and checks only the rules
 * that hold for any result.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "fileopen/drivetable.h"
#include "support/fixturetree.h"

namespace fileopen {
namespace {

// A table written back as a DOSDRIVES value, for comparison and messages.
std::string written(const DriveTable& table) {
    std::string text;
    for (const DriveMapping& mapping : table) {
        // The std::string must come first: it makes each + append text, where a char added to a
        // plain literal would move a pointer. Entries keep the table's order, so comparing the
        // text also checks the order.
        text += std::string(text.empty() ? "" : ";") + mapping.letter + "=" + mapping.hostDirectory;
    }
    return text;
}

struct TableRow {
    std::string value;
    DriveTable table;
};

// Rows list the expected table by letter, whatever the order in the value. Empty entries between
// semicolons are skipped, only the first "=" separates letter from directory, and doubled or
// trailing slashes go: /a//b/// becomes /a/b, while // stays the root.
TEST(DriveTable, ParsesEntriesInLetterOrder) {
    const std::vector<TableRow> rows = {
        {"C=/;D=/home/ann;E=/mnt/usb", {{'C', "/"}, {'D', "/home/ann"}, {'E', "/mnt/usb"}}},
        {"e=/mnt/usb;c=/", {{'C', "/"}, {'E', "/mnt/usb"}}},
        {"C=/;", {{'C', "/"}}},
        {"Z=/srv;;A=/floppy", {{'A', "/floppy"}, {'Z', "/srv"}}},
        {"D=/home/ann/", {{'D', "/home/ann"}}},
        {"C=//", {{'C', "/"}}},
        {"D=/a//b///", {{'D', "/a/b"}}},
        {"D=/my disk;E=/x=y", {{'D', "/my disk"}, {'E', "/x=y"}}},
        // ~ at the start of a directory is the home directory.
        {"C=/;D=~", {{'C', "/"}, {'D', "/home/ann"}}},
        {"D=~/", {{'D', "/home/ann"}}},
        {"D=~/docs;E=~//usb/", {{'D', "/home/ann/docs"}, {'E', "/home/ann/usb"}}},
        {"D=/srv/~/x", {{'D', "/srv/~/x"}}},  // only at the start
    };
    for (const TableRow& row : rows) {
        // The home directory is given with a trailing slash on purpose: ~/docs must become
        // /home/ann/docs without a doubled slash.
        EXPECT_EQ(written(parseDriveTable(row.value, "/home/ann/")), written(row.table))
            << row.value;
    }
}

TEST(DriveTable, TildeIsTheHomeDirectoryFromHome) {
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"/", "D=/x"},
        {"/home/ann", "D=/home/ann/x"},
        {"//home//ann//", "D=/home/ann/x"},
    };
    for (const auto& [home, table] : rows) {
        EXPECT_EQ(written(parseDriveTable("D=~/x", home)), table) << home;
    }
    // Without a home directory given, HOME of the process.
    const char* saved = std::getenv("HOME");
    // The text is copied before setenv runs, because the pointer from getenv may no longer be
    // valid afterwards.
    const std::string savedHome = saved != nullptr ? saved : "";
    setenv("HOME", "/home/bea", 1);
    EXPECT_EQ(written(parseDriveTable("D=~/x")), "D=/home/bea/x");
    setenv("HOME", "", 1);
    EXPECT_THROW(parseDriveTable("D=~/x"), DriveTableError);
    // An unset HOME must become unset again, not empty, since later tests in the same process
    // share the environment.
    if (saved != nullptr) {
        setenv("HOME", savedHome.c_str(), 1);
    } else {
        unsetenv("HOME");
    }
}

struct ErrorRow {
    std::string value;
    std::string message;
};

// Spaces and newlines are not trimmed: in the second entry of "C=/;\nD=/tmp" the newline stands
// where the letter should be, so the entry is refused. A repeated drive is reported by its capital
// letter, but both entries are quoted as written.
TEST(DriveTable, RejectsBadEntriesWithOneLineNamingThem) {
    const std::string shape = " is not LETTER=ABSOLUTE_DIRECTORY";
    const std::vector<ErrorRow> rows = {
        {"x=foo", "DOSDRIVES: entry \"x=foo\"" + shape},
        {"C=/;D=home/ann", "DOSDRIVES: entry \"D=home/ann\"" + shape},
        {"C", "DOSDRIVES: entry \"C\"" + shape},
        {"C=", "DOSDRIVES: entry \"C=\"" + shape},
        {"CC=/", "DOSDRIVES: entry \"CC=/\"" + shape},
        {"1=/", "DOSDRIVES: entry \"1=/\"" + shape},
        {"=/", "DOSDRIVES: entry \"=/\"" + shape},
        {"C:/", "DOSDRIVES: entry \"C:/\"" + shape},
        {" C=/", "DOSDRIVES: entry \" C=/\"" + shape},
        // What the entry holds is shown with its control characters, and bytes that
        // are not UTF-8, as '?'.
        {"C=/;\nD=/tmp", "DOSDRIVES: entry \"?D=/tmp\"" + shape},
        {"C=/;D=/tmp\x1b[2J\xFF;D=/",
         "DOSDRIVES: entry \"D=/\" maps drive D: again (already \"D=/tmp?[2J?\")"},
        {"D=~ann/x",
         "DOSDRIVES: entry \"D=~ann/x\" names a home directory by user name (~ann), which is not "
         "supported (use ~ for your own, or write the directory out in full)"},
        {"D=~ann",
         "DOSDRIVES: entry \"D=~ann\" names a home directory by user name (~ann), which is not "
         "supported (use ~ for your own, or write the directory out in full)"},
        {"C=/;c=/tmp", "DOSDRIVES: entry \"c=/tmp\" maps drive C: again (already \"C=/\")"},
        {"", "DOSDRIVES: no drive given (expected LETTER=ABSOLUTE_DIRECTORY;...)"},
        {";", "DOSDRIVES: no drive given (expected LETTER=ABSOLUTE_DIRECTORY;...)"},
    };
    for (const ErrorRow& row : rows) {
        try {
            parseDriveTable(row.value, "/home/ann");
            // Without this, a bad value that parses would pass unnoticed, as the comparison runs
            // only in the handler.
            ADD_FAILURE() << "accepted: " << row.value;
        } catch (const DriveTableError& error) {
            EXPECT_EQ(std::string(error.what()), row.message);
        }
    }
}

// An empty optional means that no home is known, and gets its own message; an empty or relative
// home is quoted instead. The valid C=/ does not save the value: one bad entry refuses the whole
// table.
TEST(DriveTable, TildeWithoutAnAbsoluteHomeIsRefusedNamingHome) {
    const std::string fix = " (set HOME, or write the directory out in full)";
    const std::vector<std::pair<std::optional<std::string>, std::string>> rows = {
        {std::nullopt, "DOSDRIVES: entry \"D=~/x\" starts with ~, but HOME is not set" + fix},
        {"",
         "DOSDRIVES: entry \"D=~/x\" starts with ~, but HOME is \"\", not an absolute "
         "directory" +
             fix},
        {"home/ann",
         "DOSDRIVES: entry \"D=~/x\" starts with ~, but HOME is \"home/ann\", not "
         "an absolute directory" +
             fix},
    };
    for (const auto& [home, message] : rows) {
        try {
            parseDriveTable("C=/;D=~/x", home);
            ADD_FAILURE() << "accepted with HOME " << home.value_or("(unset)");
        } catch (const DriveTableError& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
}

// D is added only for an absolute home that is an existing directory other than the root. A home
// that is a link stays as written and is not replaced by its target, and a trailing slash is
// dropped.
TEST(DriveTable, DefaultIsRootAndAnExistingHome) {
    const test::FixtureTree tree;
    const std::string home = tree.makeDirectory("ann").string();
    const std::string file = tree.writeFile("plain", "x").string();
    std::filesystem::create_directory_symlink(home, tree.path("link"));
    const DriveTable rootOnly = {{'C', "/"}};
    const std::vector<std::pair<std::optional<std::string>, DriveTable>> rows = {
        {std::nullopt, rootOnly},
        {home, {{'C', "/"}, {'D', home}}},
        {home + "/", {{'C', "/"}, {'D', home}}},
        {tree.path("link").string(), {{'C', "/"}, {'D', tree.path("link").string()}}},
        {"", rootOnly},
        {"/", rootOnly},
        {"//", rootOnly},
        {"relative/home", rootOnly},
        {tree.path("missing").string(), rootOnly},
        {file, rootOnly},
    };
    for (const auto& [value, table] : rows) {
        EXPECT_EQ(written(defaultDriveTable(value)), written(table)) << value.value_or("(unset)");
    }
}

}  // namespace
}  // namespace fileopen

namespace fileopen {
namespace {

// Self-check over random DOSDRIVES values: either a usable table (letters in order,
// each once, absolute directories without a trailing or doubled slash) or one line
// that says what is wrong.
TEST(DriveTableSelfCheck, RandomValuesGiveATableOrOneClearLine) {
    // The fixed seed gives the same values on each run with the same standard library, so a
    // failure can be repeated.
    std::mt19937 generator(26);
    // "=", "/" and ";" appear twice to be drawn twice as often, which makes well-formed entries
    // less rare.
    const std::string alphabet = "CcDz1==//;;a \n.~";
    // Both bounds are inclusive, hence the minus one. The length below can likewise be 0, so the
    // empty value is tried too.
    std::uniform_int_distribution<std::size_t> characterOf(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> lengthOf(0, 20);
    for (int round = 0; round < 5000; ++round) {
        std::string value;
        for (int length = lengthOf(generator); length > 0; --length) {
            value += alphabet[characterOf(generator)];
        }
        try {
            const DriveTable table = parseDriveTable(value, "/home/ann");
            ASSERT_FALSE(table.empty()) << value;
            for (std::size_t i = 0; i < table.size(); ++i) {
                const std::string& directory = table[i].hostDirectory;
                EXPECT_TRUE(table[i].letter >= 'A' && table[i].letter <= 'Z') << value;
                // The strict comparison covers order and duplicates at once: C followed by C fails
                // just as D followed by C does.
                EXPECT_TRUE(i == 0 || table[i - 1].letter < table[i].letter) << value;
                EXPECT_EQ(directory.front(), '/') << value;
                EXPECT_TRUE(directory == "/" || directory.back() != '/') << value;
                EXPECT_EQ(directory.find("//"), std::string::npos) << value;
            }
        } catch (const DriveTableError& error) {
            const std::string message = error.what();
            // With position 0, rfind can match only at the start, so this tests for a prefix.
            EXPECT_EQ(message.rfind("DOSDRIVES: ", 0), 0U) << message;
            // The alphabet contains a newline, so a message that quoted an entry unchanged would
            // break here.
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace fileopen
