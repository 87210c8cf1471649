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

// The start place, its DOS directory and, for a file, "|NAME"; or the message of
// the OptionError.
std::string outcome(const DosMachine& dos, const std::string& hostPath,
                    const std::string& driveTable = "DOSDRIVES") {
    try {
        const StartPlace place = startPlaceOf(dos, hostPath, driveTable);
        // The bar is added only when there is a name, so a directory gives C:\WORK and a file
        // gives C:\|NOTES.TXT. DOS names cannot hold a bar, so the two forms cannot be confused.
        return place.directory + (place.name.empty() ? "" : "|" + place.name);
    } catch (const OptionError& error) {
        // The prefix keeps a refusal from being taken for a path, so one string column can hold
        // both kinds of expected result.
        return std::string("error: ") + error.what();
    }
}

// The advice that ends the messages about a path that is missing or leads through a file.
constexpr const char* existingFix = " (name an existing directory or file)";

TEST(DialogOptions, AStartDirectoryIsItsDosPathOnTheDriveThatHoldsItMostClosely) {
    FixtureTree tree;
    tree.makeDirectory("c/WORK");
    tree.makeDirectory("c/My Documents");
    tree.makeDirectory("c/DOS/UTIL");
    tree.makeDirectory("d/DATA");
    tree.makeDirectory("elsewhere");
    tree.writeFile("c/NOTES.TXT");
    // The link lies under C: but leads to D:'s tree. The directory it leads to decides the drive,
    // hence D:\DATA and not a name on C:.
    fs::create_directory_symlink(tree.path("d/DATA"), tree.path("c/data link"));
    const std::string c = tree.path("c").string();
    // Must describe the same three drives as the table below: paths are mapped through the table,
    // while the refusal quotes this text.
    const std::string dosdrives =
        "C=" + c + ";D=" + tree.path("d").string() + ";E=" + tree.path("c/DOS").string();
    // E: lies inside C:, so c/DOS/UTIL belongs to both. The deeper drive wins, which gives E:\UTIL
    // and not C:\DOS\UTIL.
    const DriveTable drives = {{'C', tree.path("c").string()},
                               {'D', tree.path("d").string()},
                               {'E', tree.path("c/DOS").string()}};
    const DosMachine dos(drives, {{"DOSDRIVES", dosdrives}}, tree.path("c").string());
    struct Row {
        std::string hostDirectory;
        std::string expected;
    };
    // Paths are brought to a plain form before they are mapped: a trailing slash, dots and a path
    // relative to the working directory make no difference. When a file stands in the way, the
    // message names that file however much follows it, as X and X/Y show. In the last row the
    // escape and delete characters come out as '?', so a message cannot carry them to the
    // terminal.
    const std::vector<Row> rows = {
        {c, "C:\\"},
        {c + "/", "C:\\"},
        {c + "/WORK", "C:\\WORK"},
        {c + "/My Documents", "C:\\MYDOCU~1"},
        {c + "/WORK/../My Documents/.", "C:\\MYDOCU~1"},
        {c + "/DOS/UTIL", "E:\\UTIL"},
        {c + "/data link", "D:\\DATA"},
        {fs::relative(tree.path("c/WORK")).string(), "C:\\WORK"},
        {c + "/NOPE", "error: '" + c + "/NOPE' does not exist" + existingFix},
        {c + "/NOTES.TXT/X", "error: '" + c + "/NOTES.TXT/X' leads through '" + c +
                                 "/NOTES.TXT', which is not a directory" + existingFix},
        {c + "/NOTES.TXT/X/Y", "error: '" + c + "/NOTES.TXT/X/Y' leads through '" + c +
                                   "/NOTES.TXT', which is not a directory" + existingFix},
        {tree.path("elsewhere").string(),
         "error: the directory '" + tree.path("elsewhere").string() +
             "' lies on none of the drives of DOSDRIVES=" + dosdrives +
             " (start in a directory on one of them, or add a drive for it to DOSDRIVES)"},
        {"", "error: the directory is an empty string"},
        {c + "/NO\x1b[2JPE\x7f", "error: '" + c + "/NO?[2JPE?' does not exist" + existingFix},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(outcome(dos, row.hostDirectory), row.expected) << row.hostDirectory;
    }
    // A table given in code has no value to show.
    EXPECT_EQ(outcome(dos, tree.path("elsewhere").string(), "drive table"),
              "error: the directory '" + tree.path("elsewhere").string() +
                  "' lies on none of the drives of the drive table (start in a directory on one "
                  "of them, or add a drive for it to the drive table)");
}

TEST(DialogOptions, AFileStartsInItsDirectoryWithItsDosName) {
    FixtureTree tree;
    // Gives LONGNO~1.TEX: the blank is dropped, six characters and ~1 make the name, and the
    // extension is cut to three.
    tree.writeFile("c/My Documents/long notes.text");
    tree.writeFile("c/NOTES.TXT");
    tree.writeFile("d/DATA/REPORT.TXT");
    tree.writeFile("elsewhere/FAR.TXT");
    tree.makeDirectory("c/WORK");
    // A link to a file is not followed. Its target is on D:, but the start place stays C:\WORK
    // with the link's own short name.
    fs::create_symlink(tree.path("d/DATA/REPORT.TXT"), tree.path("c/WORK/the report"));
    fs::create_directory_symlink(tree.path("d/DATA"), tree.path("c/data link"));
    // Asserted, because without the pipe its row would meet a missing path and fail with a
    // misleading message.
    ASSERT_EQ(mkfifo(tree.path("c/PIPE").c_str(), 0600), 0);
    const std::string c = tree.path("c").string();
    const std::string dosdrives = "C=" + c + ";D=" + tree.path("d").string();
    const DosMachine dos({{'C', tree.path("c").string()}, {'D', tree.path("d").string()}},
                         {{"DOSDRIVES", dosdrives}}, tree.path("c").string());
    // Begins with the quote that closes the path, since the rows put the path in front of it.
    const std::string neither =
        "' is neither a directory nor a regular file (name a directory, or a file to start in "
        "its directory)";
    struct Row {
        std::string hostPath;
        std::string expected;
    };
    // The slash after NOTES.TXT asks for a directory, so the path is refused although the file
    // exists. /dev/null lies on no drive either, yet the message is about its kind, so the kind is
    // checked before the drives.
    const std::vector<Row> rows = {
        {c + "/My Documents/long notes.text", "C:\\MYDOCU~1|LONGNO~1.TEX"},
        {c + "/NOTES.TXT", "C:\\|NOTES.TXT"},
        {c + "/WORK/../NOTES.TXT", "C:\\|NOTES.TXT"},
        {fs::relative(tree.path("c/NOTES.TXT")).string(), "C:\\|NOTES.TXT"},
        // A link to a file is the link in its own directory, as the listing shows it.
        {c + "/WORK/the report", "C:\\WORK|THEREP~1"},
        // Through a link to a directory, the directory it leads to.
        {c + "/data link/REPORT.TXT", "D:\\DATA|REPORT.TXT"},
        {c + "/WORK", "C:\\WORK"},
        {c + "/NOTES.TXT/", "error: '" + c + "/NOTES.TXT/' leads through '" + c +
                                "/NOTES.TXT', which is not a directory" + existingFix},
        {c + "/PIPE", "error: '" + c + "/PIPE" + neither},
        {"/dev/null", "error: '/dev/null" + neither},
        {c + "/NOPE.TXT", "error: '" + c + "/NOPE.TXT' does not exist" + existingFix},
        {tree.path("elsewhere/FAR.TXT").string(),
         "error: the directory of the file '" + tree.path("elsewhere/FAR.TXT").string() +
             "' lies on none of the drives of DOSDRIVES=" + dosdrives +
             " (start in a directory on one of them, or add a drive for it to DOSDRIVES)"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(outcome(dos, row.hostPath), row.expected) << row.hostPath;
    }
}

TEST(DialogOptions, AnUnreadableStartDirectoryIsRefused) {
    FixtureTree tree;
    const std::string locked = tree.makeDirectory("c/LOCKED").string();
    // Permission bits do not stop root from reading a directory, so the refusal can only be seen
    // as an ordinary user.
    runAsOrdinaryUser(tree, [&] {
        // Takes away every permission after the directory was made, so it exists and can be named
        // but not listed.
        chmod(locked.c_str(), 0);
        const DosMachine dos({{'C', tree.path("c").string()}}, {}, tree.path("c").string());
        EXPECT_EQ(outcome(dos, locked),
                  "error: the directory '" + locked + "' cannot be read: Permission denied");
        // Gives the owner access again, so that the directory can be read and removed afterwards.
        chmod(locked.c_str(), 0700);
    });
}

TEST(DialogOptions, TitlesBecomeCodePage437) {
    // The two bytes C3 B6 of ö become the single byte 94. The literals are split before "ffnen"
    // because a hex escape would otherwise take the f's as further digits.
    EXPECT_EQ(dialogTitle("Datei \xC3\xB6"
                          "ffnen"),
              "Datei \x94"
              "ffnen");
    // Three bytes become C9 and two become 8E, so five bytes of UTF-8 give a title of two
    // characters.
    EXPECT_EQ(dialogTitle("\xE2\x95\x94\xC3\x84"), "\xC9\x8E");  // a box corner and Ä
    EXPECT_EQ(dialogTitle(""), "");
    // The delete character is refused as a control character, even though it is plain ASCII.
    EXPECT_THROW(dialogTitle("\x7F"), OptionError);
    // C3 opens a two-byte UTF-8 character, and here the second byte is missing.
    EXPECT_THROW(dialogTitle("\xC3"), OptionError);
}

}  // namespace
}  // namespace fileopen::test
