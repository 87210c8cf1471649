/*
 * Runs command lines on the DOS machine of a fixture and compares what they leave behind: text on
 * the screen, files written by redirection, and the current drive and directories. A fixture
 * builds its host tree with fixed sizes and times and then starts the machine; commands within one
 * test share that machine, so a CD or a drive change holds for the commands after it. Listings are
 * mostly compared by their first 12 columns, with tables of commands run as parameterized tests.
 * One fixture also sets the time zone of the process and must put it back.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/dos/dosfixture.h"
#include "platform/dos/interpreter.h"
#include "platform/errortrap.h"
#include "support/casename.h"

namespace fileopen {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

class InterpreterTest : public test::DosFixture {
  protected:
    // C:\SUB holds three files, two directories and two hidden entries, all
    // changed on 05-31-94 at 6:22 in the evening; D:\WORK exists.
    void SetUp() override {
        DosFixture::SetUp();
        tree.writeFile("c/SUB/AUTOEXEC.BAT");
        // A size of seven digits shows both commas in the listing; lengthening the file gives it
        // that size without writing the bytes.
        fs::resize_file(tree.path("c/SUB/AUTOEXEC.BAT"), 1234567);
        tree.writeFile("c/SUB/config.sys", "FILES=30\r\n");
        tree.writeFile("c/SUB/README");
        tree.makeDirectory("c/SUB/OLD");
        tree.makeDirectory("c/SUB/PROJECT.V2");
        tree.writeFile("c/SUB/.secret", "12345");
        tree.makeDirectory("c/SUB/.git");
        tree.makeDirectory("d/WORK");
        tree.makeDirectory("d/SCRATCH");
        // Comes after all entries are made, because a new entry changes the time of the directory
        // it is in. The times of "c/SUB" and "c" count too: a listing shows them for "." and "..".
        for (const char* name :
             {"c/SUB/AUTOEXEC.BAT", "c/SUB/config.sys", "c/SUB/README", "c/SUB/OLD",
              "c/SUB/PROJECT.V2", "c/SUB/.secret", "c/SUB/.git", "c/SUB", "c"}) {
            test::setLocalTime(tree.path(name), 1994, 5, 31, 18, 22);
        }
        // The machine starts with C:\SUB as the current directory, while drive D starts at its
        // root.
        machine("c/SUB");
    }

    // The entry lines of a listing (between the header and the summary), cut to the
    // 12 columns of name and extension.
    static Names entryNames(const std::string& listing) {
        const std::vector<std::string> lines = test::crlfLines(listing);
        Names names;
        for (std::size_t i = 5; i < lines.size() && !lines[i].empty() && lines[i][0] != ' '; ++i) {
            names.push_back(lines[i].substr(0, 12));
        }
        return names;
    }

    // Runs a command with its output redirected and gives the output.
    std::string output(const std::string& command) {
        run(command + " >D:\\SCRATCH\\OUT.TXT");
        return test::fileContents(tree.path("d/SCRATCH/OUT.TXT"));
    }

    // CD without a path shows the current drive and directory. This replaces the text in `screen`,
    // so a command's own output has to be compared first.
    std::string place() {
        run("CD");
        return screen;
    }
};

TEST_F(InterpreterTest, DirListingFormatLineByLine) {
    const std::vector<std::string> lines = test::crlfLines(run("DIR"));
    // Five header lines, seven entries and two summary lines; the lines are indexed below, so a
    // wrong count must end the test here.
    ASSERT_EQ(lines.size(), 14U);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], " Volume in drive C has no label");
    EXPECT_TRUE(
        std::regex_match(lines[2], std::regex(" Volume Serial Number is [0-9A-F]{4}-[0-9A-F]{4}")))
        << lines[2];
    EXPECT_EQ(lines[3], " Directory of C:\\SUB");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], ".            <DIR>         05-31-94   6:22p");
    EXPECT_EQ(lines[6], "..           <DIR>         05-31-94   6:22p");
    EXPECT_EQ(lines[7], "AUTOEXEC BAT     1,234,567 05-31-94   6:22p");
    EXPECT_EQ(lines[8], "OLD          <DIR>         05-31-94   6:22p");
    EXPECT_EQ(lines[9], "PROJECT  V2  <DIR>         05-31-94   6:22p");
    EXPECT_EQ(lines[10], "README                   0 05-31-94   6:22p");
    // Without /O the entries keep the host's byte order, where the small letters of "config.sys"
    // come after the capitals of "README".
    EXPECT_EQ(lines[11], "CONFIG   SYS            10 05-31-94   6:22p");
    // The count takes in "." and ".." and the directories: 2 + 5 = 7, with the hidden entries left
    // out. The bytes are 1,234,567 + 0 + 10.
    EXPECT_EQ(lines[12], "        7 file(s)      1,234,577 bytes");
    // The free space depends on the host's disk, so only its form can be tested.
    EXPECT_TRUE(std::regex_match(lines[13], std::regex(" +[0-9,]+ bytes free"))) << lines[13];
}

// Sizes carry commas, but a header line must not. The serial number belongs to the drive: listing
// another directory of C must show the same one.
TEST_F(InterpreterTest, HeaderLinesHoldNoCommaAndTheSerialNumberStaysTheSame) {
    const std::vector<std::string> first = test::crlfLines(run("DIR"));
    const std::vector<std::string> again = test::crlfLines(run("DIR \\"));
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(first[i].find(','), std::string::npos) << first[i];
    }
    EXPECT_EQ(first[2], again[2]);
    EXPECT_EQ(again[3], " Directory of C:\\");
}

// The header is written before it is known that nothing matches, so the redirected file holds it
// without a summary, and "File not found" goes to the screen alone.
TEST_F(InterpreterTest, NothingMatchingLeavesTheHeaderInTheOutputAndTellsTheScreen) {
    const std::string listing = output("DIR *.XYZ /A-D /ON");
    EXPECT_EQ(screen, "File not found\r\n");
    const std::vector<std::string> lines = test::crlfLines(listing);
    ASSERT_EQ(lines.size(), 5U);
    EXPECT_EQ(lines[3], " Directory of C:\\SUB");
    // The end of the directory line and then one empty line; nothing follows them.
    EXPECT_EQ(listing.substr(listing.size() - 4), "\r\n\r\n");
}

// Sorting names backwards would put "." and ".." last if they took part in it. The root of a drive
// has neither, so there /AD gives SUB alone.
TEST_F(InterpreterTest, DotEntriesComeFirstWhateverTheOrderAndNotAtARoot) {
    EXPECT_EQ(entryNames(run("DIR /O-N")),
              (Names{".           ", "..          ", "README      ", "PROJECT  V2 ", "OLD         ",
                     "CONFIG   SYS", "AUTOEXEC BAT"}));
    EXPECT_EQ(entryNames(run("DIR /OS")).front(), ".           ");
    run("CD\\");
    EXPECT_EQ(entryNames(run("DIR /AD /ON")), (Names{"SUB         "}));
}

// A command and the entries it must list, in order, each as the 12 columns that entryNames cuts
// out. For MaskRows the command is only the mask.
struct DirRow {
    std::string command;
    Names names;
};

// GoogleTest looks for this name to print a row.
void PrintTo(const DirRow& row, std::ostream* out) {  // NOLINT(readability-identifier-naming)
    *out << row.command;
}

// A case is named after its command.
std::string nameOf(const testing::TestParamInfo<DirRow>& info) {
    // GoogleTest wants names that are unique within one instantiation. "DIR /A-D /ON" may stand
    // under both Attributes and Orders, since the prefix tells them apart.
    return test::caseName(info.param.command);
}

class InterpreterRows : public InterpreterTest, public testing::WithParamInterface<DirRow> {};

// The listing is read from the redirected file, and each row gets a fresh tree and machine.
TEST_P(InterpreterRows, ListsTheseEntries) {
    EXPECT_EQ(entryNames(output(GetParam().command)), GetParam().names) << GetParam().command;
}

// Eight columns of name, a blank and three of extension, padded to 12: "CONFIG", two blanks, the
// separating blank and "SYS".
const std::string dot = ".           ";
const std::string dotDot = "..          ";
const std::string autoexec = "AUTOEXEC BAT";
const std::string config = "CONFIG   SYS";
const std::string readme = "README      ";
const std::string old = "OLD         ";
const std::string project = "PROJECT  V2 ";
// The host names ".secret" and ".git" lose their dot, and a changed name gets a tail.
const std::string secret = "SECRET~1    ";
const std::string git = "GIT~1       ";

// Without /A hidden entries are left out, and /A alone lists everything. Once a letter is given
// only that attribute decides: /AD takes in the hidden GIT~1 and /A-D the hidden SECRET~1, while
// /AD-H asks for both conditions. Switches may be in small letters and follow without blanks.
INSTANTIATE_TEST_SUITE_P(
    Attributes, InterpreterRows,
    testing::Values(DirRow{"DIR /ON", {dot, dotDot, autoexec, config, old, project, readme}},
                    DirRow{"DIR /A /ON",
                           {dot, dotDot, autoexec, config, git, old, project, readme, secret}},
                    DirRow{"DIR /AD /ON", {dot, dotDot, git, old, project}},
                    DirRow{"DIR /A:D /ON", {dot, dotDot, git, old, project}},
                    DirRow{"DIR /A-D /ON", {autoexec, config, readme, secret}},
                    DirRow{"DIR *.* /A:-D /ON", {autoexec, config, readme, secret}},
                    DirRow{"DIR /AH /ON", {git, secret}},
                    DirRow{"DIR /A-H /ON", {dot, dotDot, autoexec, config, old, project, readme}},
                    DirRow{"DIR /AD-H /ON", {dot, dotDot, old, project}},
                    DirRow{"dir/a-d/on", {autoexec, config, readme, secret}},
                    DirRow{"DIR *.*/A-D/ON", {autoexec, config, readme, secret}}),
    nameOf);

// Sizes are 0, 5, 10 and 1,234,567 bytes, which gives /OS its order. In /OE the two names without
// an extension come first, and the tie goes by DOS name: README is ahead of SECRET~1, though
// ".secret" is first in byte order. /O alone puts directories first and then sorts by name; /OG-N
// keeps the groups and turns the names round.
INSTANTIATE_TEST_SUITE_P(
    Orders, InterpreterRows,
    testing::Values(DirRow{"DIR /A-D /ON", {autoexec, config, readme, secret}},
                    DirRow{"DIR /A-D /O-N", {secret, readme, config, autoexec}},
                    DirRow{"DIR /A-D /O:N", {autoexec, config, readme, secret}},
                    DirRow{"DIR /A-D /OE", {readme, secret, autoexec, config}},
                    DirRow{"DIR /A-D /OS", {readme, secret, config, autoexec}},
                    DirRow{"DIR /A-D /O-S", {autoexec, config, secret, readme}},
                    DirRow{"DIR /O", {dot, dotDot, old, project, autoexec, config, readme}},
                    DirRow{"DIR /OG-N", {dot, dotDot, project, old, readme, config, autoexec}},
                    DirRow{"DIR /A-D", {secret, autoexec, readme, config}}),
    nameOf);

// A path that names a directory lists what is in it, so the empty OLD shows just "." and "..",
// while a path to a file shows that file. "C:*.BAT" has no backslash after the colon and is looked
// up in the current directory of C.
INSTANTIATE_TEST_SUITE_P(
    Paths, InterpreterRows,
    testing::Values(DirRow{"DIR C:\\SUB\\*.SYS", {config}}, DirRow{"DIR \\SUB\\README", {readme}},
                    DirRow{"DIR OLD", {dot, dotDot}}, DirRow{"DIR old\\", {dot, dotDot}},
                    DirRow{"DIR ..\\SUB\\R*", {readme}}, DirRow{"DIR C:*.BAT", {autoexec}},
                    DirRow{"DIR \\ /ON", {"SUB         "}},
                    DirRow{"DIR D:", {"SCRATCH     ", "WORK        "}},
                    DirRow{"DIR D:\\WORK", {dot, dotDot}}),
    nameOf);

// One row per mask over one directory; "." and ".." take part as the mask allows.
class MaskRows : public InterpreterTest, public testing::WithParamInterface<DirRow> {
  protected:
    // The base SetUp must run first, as it makes D:\WORK and starts the machine.
    void SetUp() override {
        InterpreterTest::SetUp();
        for (const char* name :
             {"README", "README1", "README.TXT", "README12.TXT", "READ.ME", "A.TXT", "AB.TXT",
              "AXB.TXT", "MAIN.C", "MAKEFILE", "x.tar.gz", "CONFIG.SYS"}) {
            tree.writeFile(std::string("d/WORK/") + name);
        }
        // The drive has to change before the directory: with C still current, CD WORK would look
        // in C:\SUB and fail.
        run("D:");
        run("CD WORK");
    }
};

// /ON fixes the order, so a row depends only on which names its mask takes.
TEST_P(MaskRows, MatchesTheseNames) {
    EXPECT_EQ(entryNames(output("DIR " + GetParam().command + " /ON")), GetParam().names)
        << GetParam().command;
}

// Masks are matched against DOS names, part by part. A "?" at the end of a part also stands for no
// character: "README?" takes README and README1 but not README12, and "M*.?" takes MAKEFILE. What
// follows a "*" within a part is ignored, so "A*B.TXT" takes A.TXT too. "*." takes names without
// an extension, and "*.TAR.GZ" finds nothing, because x.tar.gz is XTAR~1.GZ here.
INSTANTIATE_TEST_SUITE_P(
    Masks, MaskRows,
    testing::Values(
        DirRow{"*.*",
               {dot, dotDot, "A        TXT", "AB       TXT", "AXB      TXT", "CONFIG   SYS",
                "MAIN     C  ", "MAKEFILE    ", "READ     ME ", "README      ", "README   TXT",
                "README1     ", "README12 TXT", "XTAR~1   GZ "}},
        DirRow{"*.", {dot, dotDot, "MAKEFILE    ", "README      ", "README1     "}},
        DirRow{"README?", {"README      ", "README   TXT", "README1     "}},
        DirRow{"readme.txt", {"README   TXT"}},
        DirRow{"A*B.TXT", {"A        TXT", "AB       TXT", "AXB      TXT"}},
        DirRow{"??.TXT", {"A        TXT", "AB       TXT"}},
        DirRow{"*.T?T",
               {"A        TXT", "AB       TXT", "AXB      TXT", "README   TXT", "README12 TXT"}},
        DirRow{"*.GZ", {"XTAR~1   GZ "}}, DirRow{"*.TAR.GZ", {}},
        DirRow{"R*XYZ.M*", {"READ     ME "}}, DirRow{"M*.?", {"MAIN     C  ", "MAKEFILE    "}},
        DirRow{"NOSUCH.*", {}}),
    nameOf);

// /B leaves out header, summary, "." and "..", and writes names with their dot and not in columns.
// With no match the output is therefore empty.
TEST_F(InterpreterTest, BareListingHoldsOnlyTheNames) {
    EXPECT_EQ(output("DIR /B /ON"),
              "AUTOEXEC.BAT\r\nCONFIG.SYS\r\nOLD\r\nPROJECT.V2\r\nREADME\r\n");
    EXPECT_EQ(screen, "");
    EXPECT_EQ(output("DIR *.XYZ /B"), "");
    EXPECT_EQ(screen, "File not found\r\n");
}

TEST_F(InterpreterTest, NonAsciiNamesAreListedInCodePage437) {
    // The two bytes are the UTF-8 form of a small e with an acute accent. The DOS name is in
    // capitals, and the capital letter is byte 90 hex in code page 437.
    tree.writeFile("c/SUB/caf\xc3\xa9.txt");
    EXPECT_EQ(output("DIR CAF*.* /B"), "CAF\x90.TXT\r\n");
}

struct TimeRow {
    int hour;
    int minute;
    std::string text;
};

// The hour after midnight is 12 with "a" and the hour after noon 12 with "p". An hour of one digit
// is padded with a blank, so the columns stay in line.
TEST_F(InterpreterTest, TimesAreShownWithAmAndPm) {
    const std::vector<TimeRow> rows = {
        {0, 5, "01-02-03  12:05a"},  {9, 7, "01-02-03   9:07a"},   {11, 59, "01-02-03  11:59a"},
        {12, 0, "01-02-03  12:00p"}, {13, 30, "01-02-03   1:30p"}, {23, 59, "01-02-03  11:59p"},
    };
    for (const TimeRow& row : rows) {
        // A new time on the file does not change the time of its directory, so DIR has to read the
        // file's time again for each row.
        test::setLocalTime(tree.path("c/SUB/README"), 2003, 1, 2, row.hour, row.minute);
        const std::vector<std::string> lines = test::crlfLines(run("DIR README"));
        ASSERT_GE(lines.size(), 6U);
        EXPECT_EQ(lines[5], "README                   0 " + row.text);
    }
}

struct MessageRow {
    std::string command;
    std::string screen;
};

// A command that cannot run shows one message and leaves drive and directory as they were. The
// machine has only C and D, so A: is refused like Q:. "CD Q:" asks for a drive's directory and
// complains of the drive, whereas "CD Q:\" names a directory and complains of that.
TEST_F(InterpreterTest, MessagesForWhatCannotRun) {
    const std::vector<MessageRow> rows = {
        {"FORMAT C:", "Bad command or file name\r\n"},
        {"COPY A B", "Bad command or file name\r\n"},
        {"DIRX", "Bad command or file name\r\n"},
        {"", ""},
        {"   ", ""},
        {"DIR /W", "Invalid switch - /W\r\n"},
        {"DIR /AX", "Invalid switch - /AX\r\n"},
        {"DIR /OQ", "Invalid switch - /OQ\r\n"},
        {"DIR A B", "Too many parameters - B\r\n"},
        {"DIR NOPE\\*.*", "Path not found\r\n"},
        {"DIR Q:", "Invalid drive specification\r\n"},
        {"DIR A:\\", "Invalid drive specification\r\n"},
        {"Q:", "Invalid drive specification\r\n"},
        {"A:", "Invalid drive specification\r\n"},
        {"CD NOPE", "Invalid directory\r\n"},
        {"CD README", "Invalid directory\r\n"},
        {"CD Q:\\", "Invalid directory\r\n"},
        {"CD Q:", "Invalid drive specification\r\n"},
    };
    for (const MessageRow& row : rows) {
        EXPECT_EQ(run(row.command), row.screen) << row.command;
        EXPECT_EQ(place(), "C:\\SUB\r\n") << row.command;
    }
    // These failures are messages on the screen; none may remain as an error in the trap.
    EXPECT_EQ(services().errorTrap.lastError, 0);
}

struct CdRow {
    std::string command;
    std::string screen;  // what the command itself shows
    std::string place;   // what CD shows afterwards
};

// Each row starts where the one before it ended, so rows can't be moved or taken out alone. "CD
// PROJECT.V2" fails because the row before went to the root. "CD D:\WORK" changes the directory
// kept for D while C stays the current drive, and the next row reads it back with "CD D:".
TEST_F(InterpreterTest, CdFormsInSequence) {
    tree.makeDirectory("c/SUB/OLD/DEEP");
    const std::vector<CdRow> rows = {
        {"CD", "C:\\SUB\r\n", "C:\\SUB\r\n"},
        {"CD OLD", "", "C:\\SUB\\OLD\r\n"},
        {"CD..", "", "C:\\SUB\r\n"},
        {"CD OLD    ", "", "C:\\SUB\\OLD\r\n"},
        {"CD\\", "", "C:\\\r\n"},
        {"chdir sub\\old\\deep", "", "C:\\SUB\\OLD\\DEEP\r\n"},
        {"CD ..\\..", "", "C:\\SUB\r\n"},
        {"CD/SUB/OLD", "", "C:\\SUB\\OLD\r\n"},
        {"CD \\", "", "C:\\\r\n"},
        {"CD PROJECT.V2", "Invalid directory\r\n", "C:\\\r\n"},
        {"CD SUB\\PROJECT.V2", "", "C:\\SUB\\PROJECT.V2\r\n"},
        {"CD D:\\WORK", "", "C:\\SUB\\PROJECT.V2\r\n"},
        {"CD D:", "D:\\WORK\r\n", "C:\\SUB\\PROJECT.V2\r\n"},
        {"CD..\\..", "", "C:\\\r\n"},
        {"  CD   SUB  ", "", "C:\\SUB\r\n"},
        {"CD .", "", "C:\\SUB\r\n"},
    };
    for (const CdRow& row : rows) {
        EXPECT_EQ(run(row.command), row.screen) << row.command;
        EXPECT_EQ(place(), row.place) << row.command;
    }
}

// Each drive keeps its own directory. D is given one while C is current, and after a CD .. there
// and a visit to C both are found as they were left.
TEST_F(InterpreterTest, DriveChangesLastForLaterCommands) {
    run("CD D:\\WORK");
    EXPECT_EQ(run("D:"), "");
    EXPECT_EQ(place(), "D:\\WORK\r\n");
    EXPECT_EQ(test::crlfLines(run("DIR"))[3], " Directory of D:\\WORK");
    run("CD ..");
    EXPECT_EQ(place(), "D:\\\r\n");
    EXPECT_EQ(run("c:"), "");
    EXPECT_EQ(place(), "C:\\SUB\r\n");
    EXPECT_EQ(run("D:   "), "");
    EXPECT_EQ(place(), "D:\\\r\n");
}

TEST_F(InterpreterTest, RedirectionCreatesEmptiesAndAppends) {
    // Longer than what replaces it, so a file that was not emptied first would show a remainder of
    // the old text.
    tree.writeFile("d/OUT.TXT", "old contents that are longer\r\n");
    EXPECT_EQ(run("CD >D:\\OUT.TXT"), "");
    EXPECT_EQ(test::fileContents(tree.path("d/OUT.TXT")), "C:\\SUB\r\n");
    EXPECT_EQ(run("CD D: >> D:\\OUT.TXT"), "");
    EXPECT_EQ(test::fileContents(tree.path("d/OUT.TXT")), "C:\\SUB\r\nD:\\\r\n");
    // Neither a blank before ">" nor backslashes are needed, and a new file gets its host name in
    // the case that was typed.
    EXPECT_EQ(run("CD>D:/WORK/new.txt"), "");
    EXPECT_EQ(test::fileContents(tree.path("d/WORK/new.txt")), "C:\\SUB\r\n");
    // The redirection may stand in the middle: /B and /ON after the file name still belong to DIR.
    EXPECT_EQ(run("DIR >D:\\OUT.TXT /B /ON"), "");
    EXPECT_EQ(test::fileContents(tree.path("d/OUT.TXT")),
              "AUTOEXEC.BAT\r\nCONFIG.SYS\r\nOLD\r\nPROJECT.V2\r\nREADME\r\n");
}

TEST_F(InterpreterTest, RedirectionHappensBeforeTheCommandRuns) {
    // The new file is in the directory when DIR lists it, as on DOS.
    EXPECT_EQ(run("DIR *.TMP /B >listing.tmp"), "");
    EXPECT_EQ(test::fileContents(tree.path("c/SUB/listing.tmp")), "LISTING.TMP\r\n");
    // Messages still reach the screen, and a command that fails leaves an empty file.
    EXPECT_EQ(run("FORMAT >D:\\OUT.TXT"), "Bad command or file name\r\n");
    EXPECT_TRUE(tree.exists("d/OUT.TXT"));
    EXPECT_EQ(test::fileContents(tree.path("d/OUT.TXT")), "");
}

// An unknown drive, a missing directory, a name that is a directory, a name with a wildcard and no
// name at all. CD OLD would change the place if it ran, which shows that the command was stopped.
TEST_F(InterpreterTest, AFileThatCannotBeMadeStopsTheCommand) {
    const std::vector<std::string> commands = {
        "CD OLD >Q:\\OUT.TXT",
        "CD OLD >\\NOPE\\OUT.TXT",
        "CD OLD >OLD",
        "CD OLD >A*.TXT",
        "CD OLD >",
    };
    for (const std::string& command : commands) {
        EXPECT_EQ(run(command), "File creation error\r\n") << command;
        EXPECT_EQ(place(), "C:\\SUB\r\n") << command;
    }
    EXPECT_EQ(services().errorTrap.lastError, 0);
}

TEST_F(InterpreterTest, UnreadableDirectoryIsNotListed) {
    test::runAsOrdinaryUser(tree, [&] {
        // With only the execute bit the directory can be passed through but not read. DIR reports
        // the denied access, and CD refuses to enter as well.
        fs::permissions(tree.path("c/SUB/OLD"), fs::perms::owner_exec);
        EXPECT_EQ(run("DIR OLD\\*.*"), "Access denied\r\n");
        EXPECT_EQ(run("CD OLD"), "Invalid directory\r\n");
    });
}

// Runs in a zone with daylight saving time, given as a rule (no zone files needed),
// and gives the zone back afterwards.
class LargeListing : public test::DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        const char* zone = std::getenv("TZ");
        // Copied before setenv, which may make the pointer invalid. An unset TZ is kept apart from
        // an empty one, since the two are put back in different ways.
        saved_ = zone != nullptr ? std::optional<std::string>(zone) : std::nullopt;
        // One hour ahead of UTC, with summer time from the last Sunday in March to the last Sunday
        // in October.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    void TearDown() override {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // The C library must take up the old zone again, or later tests in this process could see
        // the wrong local time.
        tzset();
        DosFixture::TearDown();
    }

    // An empty file of `size` bytes changed at `time`.
    void makeFile(const std::string& relative, off_t size, std::time_t time) {
        const int fd = ::open(tree.path(relative).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << relative;
        const timespec times[2] = {{time, 0}, {time, 0}};
        // The length comes before the time, because ftruncate sets the modification time to now.
        EXPECT_EQ(ftruncate(fd, size), 0);
        EXPECT_EQ(futimens(fd, times), 0);
        ::close(fd);
    }

    // Runs a command with its output redirected and gives the lines it wrote.
    std::vector<std::string> outputLines(const std::string& command) {
        run(command + " >D:\\OUT.TXT");
        return test::crlfLines(test::fileContents(tree.path("d/OUT.TXT")));
    }

  private:
    std::optional<std::string> saved_;
};

// The date and time of a listing line as the C library gives the local time.
std::string libraryDateText(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    // Hours 0 and 12 are both shown as 12, and 13 as 1. The first file of the listing below, at
    // midnight local time, gives "03-24-21  12:00a".
    const int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-%02d  %2d:%02d%c", local.tm_mon + 1, local.tm_mday,
                  local.tm_year % 100, hour, local.tm_min, local.tm_hour < 12 ? 'a' : 'p');
    return text;
}

// More files than one piece of work takes, all on one basis, changed ten minutes
// apart over the spring and autumn changes of daylight saving time, beside
// hidden files and directories: DIR lists every file that is not hidden once, in
// DOS name order, under the tail byte order gives it, with its size and the local
// time the C library gives for it.
TEST_F(LargeListing, ListsEveryFileInNameOrderWithItsSizeAndLocalTime) {
    constexpr int files = 36000;
    constexpr std::time_t first = 1616540400;  // 2021-03-23 23:00 UTC
    constexpr std::time_t apart = 600;         // 36,000 steps: past the end of October
    std::vector<std::string> expected;
    for (int i = 0; i < files; ++i) {
        // Counting from 100000 gives each number six digits, so byte order is number order and
        // file i gets the tail i + 1.
        makeFile("c/Report " + std::to_string(100000 + i) + ".txt", i % 1000, first + i * apart);
        const std::string tail = std::to_string(i + 1);
        // Basis, "~" and tail fill eight characters, so the basis shrinks as the tail grows:
        // REPORT~1 for the first file, RE~36000 for the last.
        const std::string name = std::string("REPORT").substr(0, 7 - tail.size()) + "~" + tail;
        char line[64];
        std::snprintf(line, sizeof line, "%-8s TXT%14d %s", name.c_str(), i % 1000,
                      libraryDateText(first + i * apart).c_str());
        expected.emplace_back(line);
    }
    for (const char* hidden : {"c/.hidden", "c/.profile.txt"}) {
        makeFile(hidden, 1, first);
    }
    // These share the basis REPORT with the files, but without the extension TXT their names do
    // not clash, and their tails start at 1 again.
    for (const char* directory : {"c/Reports A", "c/Reports B", "c/Reports C"}) {
        tree.makeDirectory(directory);
    }
    // The DOS names differ and are all eight characters long, so sorting whole lines sorts by
    // name; size and date never decide.
    std::sort(expected.begin(), expected.end());
    machine("c");

    const std::vector<std::string> lines = outputLines("DIR /A-D-H /ON");
    ASSERT_EQ(lines.size(), 5 + files + 2U);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), lines.begin() + 5));
    // Reports the first line that differs and stops, as one missing entry would shift thousands of
    // lines.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (lines[5 + i] != expected[i]) {
            ADD_FAILURE() << "line " << 5 + i << ": " << lines[5 + i] << ", not " << expected[i];
            break;
        }
    }
    // The sizes run from 0 to 999 and repeat 36 times: 36 x 499,500 = 17,982,000.
    EXPECT_EQ(lines[5 + files], "   36,000 file(s)     17,982,000 bytes");
    const std::vector<std::string> directories = outputLines("DIR /AD /ON");
    ASSERT_EQ(directories.size(), 5 + 3 + 2U);
    EXPECT_EQ((Names{directories[5].substr(0, 12), directories[6].substr(0, 12),
                     directories[7].substr(0, 12)}),
              (Names{"REPORT~1    ", "REPORT~2    ", "REPORT~3    "}));
}

// Only the last component of the path counts, after either kind of slash, and it must match as a
// whole: a longer ending or a letter in front makes it another program.
TEST(BuiltInInterpreter, AnswersToCommandComInAnyCase) {
    EXPECT_TRUE(isBuiltInInterpreter("\\COMMAND.COM"));
    EXPECT_TRUE(isBuiltInInterpreter("C:\\DOS\\command.com"));
    EXPECT_TRUE(isBuiltInInterpreter("C:/Dos/Command.Com"));
    EXPECT_FALSE(isBuiltInInterpreter("C:\\DOS\\COMMAND.COM.BAK"));
    EXPECT_FALSE(isBuiltInInterpreter("C:\\DOS\\XCOMMAND.COM"));
    EXPECT_FALSE(isBuiltInInterpreter(""));
}

}  // namespace
}  // namespace fileopen
