// The one call: what it refuses before it takes the terminal, all as fileopen::Error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fileopen/fileopen.h"
#include "main/choosefile.h"
#include "support/fixturetree.h"

namespace fileopen::test {
namespace {

// The message of the fileopen::Error the call threw. The refusals below come
// before the terminal is looked for.
std::string refusal(const ChooseOptions& options) {
    try {
        chooseFile(options);
    } catch (const Error& error) {
        return error.what();
    }
    return "";
}

TEST(ChooseFile, BadOptionsAreRefusedBeforeTheTerminalIsTaken) {
    FixtureTree tree;
    tree.makeDirectory("c/WORK");
    const std::string c = tree.path("c").string();
    struct Row {
        std::string name;
        ChooseOptions options;
        std::string message;
    };
    ChooseOptions base;
    base.driveTable = {{'C', c}};
    auto with = [&base](auto change) {
        ChooseOptions options = base;
        change(options);
        return options;
    };
    const std::vector<Row> rows = {
        {"long title", with([](ChooseOptions& o) { o.title = std::string(41, 'T'); }),
         "the title has 41 characters; at most 40 fit"},
        {"bad mask", with([](ChooseOptions& o) { o.mask = "a b"; }),
         "the mask 'a b' may hold only letters, digits and . - * ?"},
        {"missing start", with([&c](ChooseOptions& o) { o.startDirectory = c + "/NOPE"; }),
         "the directory '" + c + "/NOPE' does not exist"},
        {"start on no drive",
         with([&tree](ChooseOptions& o) { o.startDirectory = tree.root().string(); }),
         "the directory '" + tree.root().string() + "' lies on none of the drives (see DOSDRIVES)"},
        {"relative drive", with([](ChooseOptions& o) {
             o.driveTable = {{'C', "relative"}};
         }),
         "drive table: drive C: has no absolute host directory"},
        {"drive twice", with([&c](ChooseOptions& o) {
             o.driveTable = {{'D', c}, {'D', c}};
         }),
         "drive table: drive D: is given twice"},
        {"bad letter", with([&c](ChooseOptions& o) {
             o.driveTable = {{'c', c}};
         }),
         "drive table: the letter of a drive is not one of A to Z"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(refusal(row.options), row.message) << row.name;
    }
}

TEST(ChooseFile, AGivenDriveTableIsTheMachinesInLetterOrder) {
    FixtureTree tree;
    tree.makeDirectory("c/WORK");
    tree.makeDirectory("e");
    ChooseOptions options;
    options.driveTable = {{'E', tree.path("e").string()}, {'C', tree.path("c").string()}};
    const DosMachine dos = machineFor(options);
    EXPECT_EQ(dos.dosPathOf(tree.path("c/WORK").string()), "C:\\WORK");
    EXPECT_EQ(dos.dosPathOf(tree.path("e").string()), "E:\\");
}

TEST(ChooseFile, EveryFailureIsAFileopenError) {
    EXPECT_THROW(throw FatalError(52), Error);
    EXPECT_THROW(throw ScratchDirectoryError("TEMP", "C:\\TMP", "Path not found (error 76)"),
                 Error);
    EXPECT_THROW(throw TerminationRequest(2), Error);
    EXPECT_THROW(throw NoTerminalError("no terminal"), Error);
    EXPECT_THROW(throw DriveTableError("DOSDRIVES"), Error);
    EXPECT_THROW(throw OptionError("mask"), Error);
    const Error error = FatalError(52);
    EXPECT_STREQ(error.what(), "Bad file name or number (error 52)");
}

}  // namespace
}  // namespace fileopen::test
