// The title, mask and start directory a caller gives the dialog.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fileopen/errors.h"
#include "main/dialogoptions.h"
#include "support/fixturetree.h"
#include "support/ordinaryuser.h"

namespace fileopen::test {
namespace {

namespace fs = std::filesystem;

// The DOS path, or the message of the OptionError.
std::string outcome(const DosMachine& dos, const std::string& hostDirectory) {
    try {
        return startDirectoryOf(dos, hostDirectory);
    } catch (const OptionError& error) {
        return std::string("error: ") + error.what();
    }
}

TEST(DialogOptions, AStartDirectoryIsItsDosPathOnTheDriveThatHoldsItMostClosely) {
    FixtureTree tree;
    tree.makeDirectory("c/WORK");
    tree.makeDirectory("c/My Documents");
    tree.makeDirectory("c/DOS/UTIL");
    tree.makeDirectory("d/DATA");
    tree.makeDirectory("elsewhere");
    tree.writeFile("c/NOTES.TXT");
    fs::create_directory_symlink(tree.path("d/DATA"), tree.path("c/data link"));
    const DriveTable drives = {{'C', tree.path("c").string()},
                               {'D', tree.path("d").string()},
                               {'E', tree.path("c/DOS").string()}};
    const DosMachine dos(drives, {}, tree.path("c").string());
    const std::string c = tree.path("c").string();
    struct Row {
        std::string hostDirectory;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {c, "C:\\"},
        {c + "/", "C:\\"},
        {c + "/WORK", "C:\\WORK"},
        {c + "/My Documents", "C:\\MYDOCU~1"},
        {c + "/WORK/../My Documents/.", "C:\\MYDOCU~1"},
        {c + "/DOS/UTIL", "E:\\UTIL"},
        {c + "/data link", "D:\\DATA"},
        {fs::relative(tree.path("c/WORK")).string(), "C:\\WORK"},
        {c + "/NOPE", "error: the directory '" + c + "/NOPE' does not exist"},
        {c + "/NOTES.TXT", "error: the directory '" + c + "/NOTES.TXT' is not a directory"},
        {c + "/NOTES.TXT/X", "error: the directory '" + c + "/NOTES.TXT/X' is not a directory"},
        {tree.path("elsewhere").string(), "error: the directory '" +
                                              tree.path("elsewhere").string() +
                                              "' lies on none of the drives (see DOSDRIVES)"},
        {"", "error: the directory is empty"},
        {c + "/NO\x1b[2JPE\x7f", "error: the directory '" + c + "/NO?[2JPE?' does not exist"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(outcome(dos, row.hostDirectory), row.expected) << row.hostDirectory;
    }
}

TEST(DialogOptions, AnUnreadableStartDirectoryIsRefused) {
    FixtureTree tree;
    const std::string locked = tree.makeDirectory("c/LOCKED").string();
    runAsOrdinaryUser(tree, [&] {
        chmod(locked.c_str(), 0);
        const DosMachine dos({{'C', tree.path("c").string()}}, {}, tree.path("c").string());
        EXPECT_EQ(outcome(dos, locked),
                  "error: the directory '" + locked + "' cannot be read: Permission denied");
        chmod(locked.c_str(), 0700);
    });
}

TEST(DialogOptions, TitlesBecomeCodePage437) {
    EXPECT_EQ(dialogTitle("Datei \xC3\xB6"
                          "ffnen"),
              "Datei \x94"
              "ffnen");
    EXPECT_EQ(dialogTitle("\xE2\x95\x94\xC3\x84"), "\xC9\x8E");  // a box corner and Ä
    EXPECT_EQ(dialogTitle(""), "");
    EXPECT_THROW(dialogTitle("\x7F"), OptionError);
    EXPECT_THROW(dialogTitle("\xC3"), OptionError);
}

}  // namespace
}  // namespace fileopen::test
