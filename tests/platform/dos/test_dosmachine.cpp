#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/dosfixture.h"
#include "platform/dos/dosservices.h"
#include "platform/errortrap.h"
#include "support/timelimit.h"

namespace fileopen {
namespace {

namespace fs = std::filesystem;

class DosMachineTest : public test::DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        tree.makeDirectory("c/DOS/UTIL");
        tree.makeDirectory("c/Program Files");
        tree.makeDirectory("d/WORK");
    }

    static std::string currentPlace(DosServices& m) {
        return std::string{m.currentDrive(), ':', '\\'} + m.getCurrentDirectory().value_or("?");
    }
};

struct StartRow {
    std::string hostWorkingDirectory;  // relative to the tree, or absolute
    std::string place;                 // current drive and directory
};

TEST_F(DosMachineTest, StartsOnTheDriveThatHoldsTheWorkingDirectoryMostClosely) {
    const std::vector<StartRow> rows = {
        {"c", "C:\\"},
        {"c/DOS/UTIL", "C:\\DOS\\UTIL"},
        {"c/Program Files", "C:\\PROGRA~1"},
        {"d/WORK", "D:\\WORK"},
        {"d", "D:\\"},
        {"", "C:\\"},
        {"/", "C:\\"},
        {"/nowhere/at/all", "C:\\"},
    };
    for (const StartRow& row : rows) {
        DosServices& m = machine(row.hostWorkingDirectory);
        EXPECT_EQ(currentPlace(m), row.place) << row.hostWorkingDirectory;
    }
}

TEST_F(DosMachineTest, NestedDrivesGiveTheLongestMatch) {
    DriveTable nested = {{'C', tree.root().string()}, {'E', tree.path("c/DOS").string()}};
    DosServices m(nested, {}, tree.path("c/DOS/UTIL").string());
    m.errorTrap.on = true;
    EXPECT_EQ(currentPlace(m), "E:\\UTIL");
    m.changeDirectory("C:\\");
    m.runCommand("C:");
    EXPECT_EQ(currentPlace(m), "C:\\");
}

TEST_F(DosMachineTest, WithoutCTheFirstDriveAtItsRoot) {
    DriveTable table = {{'E', tree.path("d").string()}, {'F', tree.path("c").string()}};
    DosServices m(table, {}, "/nowhere");
    m.errorTrap.on = true;
    EXPECT_EQ(currentPlace(m), "E:\\");
}

TEST_F(DosMachineTest, OtherDrivesStartAtTheirRoots) {
    DosServices& m = machine("c/DOS");
    EXPECT_EQ(run("CD D:"), "D:\\\r\n");
    m.runCommand("D:");
    EXPECT_EQ(currentPlace(m), "D:\\");
}

TEST_F(DosMachineTest, ChangeDirectorySetsTheNamedDriveAndKeepsTheCurrentDrive) {
    DosServices& m = machine("c");
    m.changeDirectory("D:\\WORK");
    EXPECT_EQ(m.errorTrap.lastError, 0);
    EXPECT_EQ(currentPlace(m), "C:\\");
    m.changeDirectory("DOS\\UTIL");
    EXPECT_EQ(currentPlace(m), "C:\\DOS\\UTIL");
    m.changeDirectory("..");
    EXPECT_EQ(currentPlace(m), "C:\\DOS");
    m.runCommand("D:");
    EXPECT_EQ(currentPlace(m), "D:\\WORK");
    EXPECT_EQ(m.errorTrap.lastError, 0);
}

struct ChangeErrorRow {
    std::string path;
    int error;
};

TEST_F(DosMachineTest, ChangeDirectoryRefusalsAre76AndDisklessDrives71) {
    tree.writeFile("c/FILE.TXT");
    DosServices& m = machine("c/DOS");
    const std::vector<ChangeErrorRow> rows = {
        {"C:\\NOPE", 76}, {"NOPE\\..", 76}, {"C:\\FILE.TXT", 76}, {"Q:\\", 76},
        {"Z:", 76},       {"A:\\", 71},     {"B:\\", 71},         {"", 76},
    };
    for (const ChangeErrorRow& row : rows) {
        m.errorTrap.lastError = 0;
        m.changeDirectory(row.path);
        EXPECT_EQ(m.errorTrap.lastError, row.error) << row.path;
        EXPECT_EQ(currentPlace(m), "C:\\DOS") << row.path;
    }
}

// Each machine has its own error trap: a failure on one is neither recorded nor
// decided by the trap of another.
TEST_F(DosMachineTest, EachMachineHasItsOwnErrorTrap) {
    DosServices& on = machine("c");
    DosServices off(drives(), {}, tree.path("c").string());
    on.changeDirectory("C:\\NOPE");
    EXPECT_EQ(on.errorTrap.lastError, 76);
    EXPECT_THROW(off.changeDirectory("C:\\NOPE"), FatalError) << "a new machine's trap is off";
    EXPECT_EQ(off.errorTrap.lastError, 0);
    off.errorTrap.on = true;
    off.openForReading("C:\\NONE.TXT");
    EXPECT_EQ(off.errorTrap.lastError, 53);
    EXPECT_EQ(on.errorTrap.lastError, 76) << "the other machine's failure is not this one's";
    EXPECT_TRUE(on.errorTrap.on);
}

TEST_F(DosMachineTest, AVanishedDriveRootIsPathNotFound) {
    DosServices& m = machine("c");
    fs::remove_all(tree.path("d"));
    m.changeDirectory("D:\\");
    EXPECT_EQ(m.errorTrap.lastError, 76);
}

TEST_F(DosMachineTest, AnUnreadableDirectoryIsAccessDenied) {
    test::runAsOrdinaryUser(tree, [&] {
        DosServices& m = machine("c");
        fs::permissions(tree.path("d"), fs::perms::none);
        m.changeDirectory("D:\\");
        EXPECT_EQ(m.errorTrap.lastError, 75);
        fs::permissions(tree.path("c/DOS"), fs::perms::owner_write | fs::perms::owner_exec);
        m.errorTrap.lastError = 0;
        m.changeDirectory("C:\\DOS");
        EXPECT_EQ(m.errorTrap.lastError, 75);
    });
}

TEST_F(DosMachineTest, GetCurrentDirectoryHasNoDriveAndNoLeadingBackslash) {
    DosServices& m = machine("c/DOS/UTIL");
    EXPECT_EQ(m.getCurrentDirectory(), "DOS\\UTIL");
    m.changeDirectory("\\");
    EXPECT_EQ(m.getCurrentDirectory(), "");
}

struct EnvironmentRow {
    Environment environment;
    std::string name;
    std::string value;
};

TEST_F(DosMachineTest, EnvironmentValuesAndTheirDosForm) {
    const std::string c = tree.path("c").string();
    const std::string outside = tree.path("elsewhere").string();
    const std::vector<EnvironmentRow> rows = {
        {{{"TEMP", c + "/DOS"}}, "TEMP", "C:\\DOS"},
        {{{"TEMP", c + "/Program Files/"}}, "TEMP", "C:\\PROGRA~1"},
        {{{"TMP", c + "/DOS/UTIL"}}, "TMP", "C:\\DOS\\UTIL"},
        {{{"TMP", c + "/DOS/UTIL"}}, "TEMP", ""},
        {{{"COMSPEC", c + "/DOS/command.com"}}, "COMSPEC", "C:\\DOS\\COMMAND.COM"},
        {{{"COMSPEC", "C:\\DOS\\COMMAND.COM"}}, "COMSPEC", "C:\\DOS\\COMMAND.COM"},
        {{{"TEMP", "D:\\WORK"}}, "TEMP", "D:\\WORK"},
        {{{"TEMP", outside}}, "TEMP", outside},
        {{{"TMPDIR", c + "/DOS"}}, "TEMP", "C:\\DOS"},
        {{{"TMPDIR", c + "/DOS"}}, "TMP", ""},
        // The host's /tmp lies on none of these drives: no TEMP at all.
        {{{"TMPDIR", "relative"}}, "TEMP", ""},
        {{}, "TEMP", ""},
        {{{"TMPDIR", outside}}, "TEMP", ""},
        {{{"TEMP", ""}, {"TMPDIR", c}}, "TEMP", "C:\\"},
        {{{"PATH", c + "/DOS"}}, "PATH", c + "/DOS"},
        {{{"HOME", c}}, "HOME", c},
        {{{"TEMP", c}}, "temp", ""},
        {{{"Temp", c}}, "TEMP", ""},
        {{}, "COMSPEC", ""},
        {{}, "NOSUCH", ""},
    };
    for (const EnvironmentRow& row : rows) {
        DosServices& m = machine("c", row.environment);
        EXPECT_EQ(m.environmentValue(row.name), row.value) << row.name;
    }
}

TEST_F(DosMachineTest, TheHostTemporaryDirectoryIsTempWhenADriveHoldsIt) {
    DosServices m({{'C', "/"}}, {}, "/");
    m.errorTrap.on = true;
    EXPECT_EQ(m.environmentValue("TEMP"), "C:\\TMP");
}

TEST_F(DosMachineTest, CommandLinesOver124CharactersAreError5) {
    DosServices& m = machine("c");
    EXPECT_NO_THROW(m.runCommand("CD " + std::string(121, 'X')));
    EXPECT_THROW(m.runCommand("CD " + std::string(122, 'X')), FatalError);
    EXPECT_EQ(m.errorTrap.lastError, 5);
}

struct ComspecRow {
    std::string comspec;
    bool starts;
};

TEST_F(DosMachineTest, OnlyACommandComInterpreterStarts) {
    const std::string c = tree.path("c").string();
    const std::vector<ComspecRow> rows = {
        {"C:\\COMMAND.COM", true},
        {"c:\\dos\\command.com", true},
        {c + "/DOS/Command.Com", true},
        {"COMMAND.COM", true},
        {"/bin/sh", false},
        {"C:\\4DOS.COM", false},
        {"C:\\COMMAND.EXE", false},
        {"C:\\COMMAND.COM\\X", false},
    };
    for (const ComspecRow& row : rows) {
        DosServices& m = machine("c", {{"COMSPEC", row.comspec}});
        if (row.starts) {
            EXPECT_EQ(run("CD"), "C:\\\r\n") << row.comspec;
        } else {
            screen.clear();
            EXPECT_THROW(m.runCommand("CD"), FatalError) << row.comspec;
            EXPECT_EQ(m.errorTrap.lastError, 5) << row.comspec;
            EXPECT_EQ(screen, "") << row.comspec;
        }
    }
}

TEST_F(DosMachineTest, HostPathOfGivesTheHostEntry) {
    DosServices& m = machine("c/DOS");
    EXPECT_EQ(m.hostPathOf("C:\\PROGRA~1"), tree.path("c/Program Files").string());
    EXPECT_EQ(m.hostPathOf("UTIL"), tree.path("c/DOS/UTIL").string());
    EXPECT_EQ(m.hostPathOf("D:\\WORK\\dummy1.tmp"), tree.path("d/WORK/dummy1.tmp").string());
    EXPECT_EQ(m.hostPathOf("Q:\\X"), std::nullopt);
    EXPECT_EQ(m.errorTrap.lastError, 0);
}

TEST_F(DosMachineTest, HostNameOfGivesTheNameTheHostHoldsTheEntryUnder) {
    tree.writeFile("c/DOS/Read me first.txt", "x");
    tree.writeFile("outside/passwd", "secret");
    fs::create_symlink(tree.path("outside/passwd"), tree.path("c/flink"));
    DosServices& m = machine("c/DOS");
    ASSERT_TRUE(m.makePrivateDirectory("C:\\PRIV"));
    const std::optional<int> file = m.openForWriting("C:\\PRIV\\X.TXT");
    ASSERT_TRUE(file);
    m.closeFile(*file);
    const std::vector<std::pair<std::string, std::optional<std::string>>> rows = {
        {"C:\\PROGRA~1", "Program Files"},
        {"READ~1.TXT", std::nullopt},
        {"README~1.TXT", "Read me first.txt"},
        {"c:\\dos\\readme~1.txt", "Read me first.txt"},
        {"C:\\DOS\\UTIL", "UTIL"},
        {"C:\\FLINK", "flink"},  // a link out of its drive has a name of its own all the same
        {"C:\\NOSUCH.TXT", std::nullopt},
        {"C:\\", std::nullopt},
        {"..", std::nullopt},
        {"C:\\DOS\\UTIL\\", std::nullopt},
        {"Q:\\X", std::nullopt},
        {"C:\\PRIV\\X.TXT", std::nullopt},  // no part of the drives
    };
    for (const auto& [path, name] : rows) {
        EXPECT_EQ(m.hostNameOf(path), name) << path;
    }
    EXPECT_EQ(m.errorTrap.lastError, 0);
}

TEST_F(DosMachineTest, DosPathOfGivesTheDriveThatHoldsTheHostPathMostClosely) {
    DriveTable nested = {{'C', tree.path("c").string()},
                         {'D', tree.path("d").string()},
                         {'E', tree.path("c/DOS").string()}};
    const DosServices m(nested, {}, tree.path("c").string());
    EXPECT_EQ(m.dosPathOf(tree.path("c").string()), "C:\\");
    EXPECT_EQ(m.dosPathOf(tree.path("c/Program Files").string()), "C:\\PROGRA~1");
    EXPECT_EQ(m.dosPathOf(tree.path("c/DOS/UTIL").string()), "E:\\UTIL");
    EXPECT_EQ(m.dosPathOf(tree.path("d/WORK").string()), "D:\\WORK");
    EXPECT_EQ(m.dosPathOf(tree.path("elsewhere").string()), std::nullopt);
    EXPECT_EQ(m.dosPathOf("relative/path"), std::nullopt);
    EXPECT_EQ(m.errorTrap.lastError, 0);
}

struct FailureRow {
    std::string commandLine;
    bool failed;
    std::string screen;  // unchanged by the failure status
};

TEST_F(DosMachineTest, LastCommandFailedWhenTheInterpreterGaveAMessage) {
    tree.writeFile("c/README.TXT", "x");
    const std::vector<FailureRow> rows = {
        {"DIR /B", false, "DOS\r\nPROGRA~1\r\nREADME.TXT\r\n"},
        {"DIR *.TXT /B > D:\\LIST.TXT", false, ""},
        {"CD DOS", false, ""},
        {"CD", false, "C:\\DOS\r\n"},
        {"D:", false, ""},
        {"C:", false, ""},
        {"", false, ""},
        {"DIR *.XYZ /B", true, "File not found\r\n"},
        {"DIR *.XYZ > D:\\LIST.TXT", true, "File not found\r\n"},
        {"CD \\NOPE", true, "Invalid directory\r\n"},
        {"Q:", true, "Invalid drive specification\r\n"},
        {"FORMAT C:", true, "Bad command or file name\r\n"},
        {"DIR /Z", true, "Invalid switch - /Z\r\n"},
        {"DIR >", true, "File creation error\r\n"},
    };
    DosServices& m = machine("c");
    for (const FailureRow& row : rows) {
        EXPECT_EQ(run(row.commandLine), row.screen) << row.commandLine;
        EXPECT_EQ(m.lastCommandFailed(), row.failed) << row.commandLine;
    }
    EXPECT_THROW(m.runCommand(std::string(125, 'X')), FatalError);
    EXPECT_TRUE(m.lastCommandFailed());
}

// The dialog's own use of the machine, step by step: probe, read the listings,
// write and read records, change directory and drive.
TEST_F(DosMachineTest, TheDialogsSequenceWorksEndToEnd) {
    tree.makeDirectory("c/TMP");
    tree.makeDirectory("c/SUB/SUBDIR");
    tree.writeFile("c/SUB/AUTOEXEC.BAT", "@echo off\r\n");
    tree.writeFile("c/SUB/config.sys", "files=30\r\n");
    tree.writeFile("c/SUB/README");
    tree.makeDirectory("c/SUB/OLD");
    tree.writeFile("d/WORK/a.txt");
    for (const char* name : {"c/SUB/AUTOEXEC.BAT", "c/SUB/config.sys", "c/SUB/README"}) {
        test::setLocalTime(tree.path(name), 1994, 5, 31, 18, 22);
    }
    DosServices& m = machine("c/SUB", {{"TEMP", tree.path("c/TMP").string()}});

    const std::string temp = m.environmentValue("TEMP");
    ASSERT_EQ(temp, "C:\\TMP");
    ASSERT_TRUE(m.makePrivateDirectory(temp + "\\ABCD1234"));
    const std::string scratch = temp + "\\ABCD1234\\";

    // Where the dialog stands.
    m.runCommand("CD >" + scratch + "dummy4.tmp");
    std::optional<int> file = m.openForReading(scratch + "dummy4.tmp");
    ASSERT_TRUE(file);
    EXPECT_EQ(m.readItem(*file), "C:\\SUB");
    EXPECT_EQ(m.getCurrentDirectory(), "SUB");
    m.closeFile(*file);
    m.deleteFile(scratch + "dummy4.tmp");

    // The drive probe: C to Z, each to its root.
    std::string letters = "A";
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        m.errorTrap.lastError = 0;
        m.changeDirectory(std::string{letter, ':', '\\'});
        if (m.errorTrap.lastError == 0 || m.errorTrap.lastError == 57) {
            letters += letter;
        }
    }
    m.errorTrap.lastError = 0;
    EXPECT_EQ(letters, "ACD");
    m.changeDirectory("C:\\SUB");

    // The file listing as the dialog reads it: five header items (the blanks around
    // them dropped), then a line per file, then the summary.
    m.runCommand("DIR *.* /A-D /ON >" + scratch + "dummy3.tmp");
    file = m.openForReading(scratch + "dummy3.tmp");
    ASSERT_TRUE(file);
    EXPECT_EQ(m.readItem(*file), "");
    EXPECT_EQ(m.readItem(*file), "Volume in drive C has no label");
    EXPECT_EQ(m.readItem(*file).value_or("").substr(0, 24), "Volume Serial Number is ");
    EXPECT_EQ(m.readItem(*file), "Directory of C:\\SUB");
    EXPECT_EQ(m.readItem(*file), "");
    for (const char* line : {"AUTOEXEC BAT            11 05-31-94   6:22p",
                             "CONFIG   SYS            10 05-31-94   6:22p",
                             "README                   0 05-31-94   6:22p",
                             "        3 file(s)             21 bytes"}) {
        EXPECT_FALSE(m.atEnd(*file));
        EXPECT_EQ(m.readLine(*file), line);
    }
    EXPECT_NE(m.readLine(*file).value_or("").find(" bytes free"), std::string::npos);
    EXPECT_TRUE(m.atEnd(*file));
    m.closeFile(*file);
    m.deleteFile(scratch + "dummy3.tmp");

    // The file records, 12 characters of entry text and CR LF each: counted while
    // they are written, and on disk once the file is closed.
    std::optional<int> records = m.openForWriting(scratch + "dummy1.tmp");
    ASSERT_TRUE(records);
    for (const char* record : {"AUTOEXEC.BAT", "CONFIG  .SYS", "README      "}) {
        m.writeLine(*records, record);
    }
    EXPECT_EQ(m.fileLength(*records), 42);
    m.closeFile(*records);
    EXPECT_EQ(test::fileContents(tree.path("c/TMP/ABCD1234/dummy1.tmp")),
              "AUTOEXEC.BAT\r\nCONFIG  .SYS\r\nREADME      \r\n");

    // The records read back by position.
    records = m.openForRecords(scratch + "dummy1.tmp");
    ASSERT_TRUE(records);
    m.seekTo(*records, 14 * 1 + 1);
    EXPECT_EQ(m.readBytes(*records, 14), "CONFIG  .SYS\r\n");
    EXPECT_FALSE(m.atEnd(*records));
    m.seekTo(*records, 14 * 3 + 1);
    m.readBytes(*records, 14);
    EXPECT_TRUE(m.atEnd(*records));
    m.closeFile(*records);

    // The directory listing holds "." and ".." first.
    m.runCommand("DIR *.* /AD /ON >" + scratch + "dummy4.tmp");
    const std::vector<std::string> lines =
        test::crlfLines(test::fileContents(tree.path("c/TMP/ABCD1234/dummy4.tmp")));
    ASSERT_GE(lines.size(), 10U);
    EXPECT_EQ(lines[5].substr(0, 2), ". ");
    EXPECT_EQ(lines[6].substr(0, 3), ".. ");
    EXPECT_EQ(lines[7].substr(0, 12), "OLD         ");
    EXPECT_EQ(lines[8].substr(0, 12), "SUBDIR      ");
    EXPECT_EQ(lines[9].front(), ' ');

    // Into a subdirectory with the blanks of its record, up, and to another drive.
    m.runCommand("CD SUBDIR    ");
    EXPECT_EQ(m.getCurrentDirectory(), "SUB\\SUBDIR");
    m.runCommand("CD..");
    EXPECT_EQ(m.getCurrentDirectory(), "SUB");
    m.errorTrap.lastError = 0;
    m.changeDirectory("D:\\");
    ASSERT_EQ(m.errorTrap.lastError, 0);
    m.runCommand("D:");
    m.runCommand("CD\\");
    EXPECT_EQ(m.currentDrive(), 'D');
    EXPECT_EQ(m.getCurrentDirectory(), "");
    m.runCommand("CD >" + scratch + "dummy4.tmp");
    file = m.openForReading(scratch + "dummy4.tmp");
    ASSERT_TRUE(file);
    EXPECT_EQ(m.readItem(*file), "D:\\");
    m.closeFile(*file);

    // Clean-up as the dialog leaves.
    for (const char* name : {"dummy1.tmp", "dummy2.tmp", "dummy3.tmp", "dummy4.tmp"}) {
        m.deleteFile(scratch + name);
    }
    EXPECT_EQ(m.errorTrap.lastError, 53);
    m.removeDirectory(temp + "\\ABCD1234");
    EXPECT_FALSE(tree.exists("c/TMP/ABCD1234"));
}

}  // namespace
}  // namespace fileopen

namespace fileopen {
namespace {

// A drive keeps to its tree: a link inside it that leads into the same drive works,
// one that leads out of it is a file of 0 bytes that nothing can use.
TEST_F(DosMachineTest, LinksOutOfTheDriveCanNeitherBeListedIntoNorUsed) {
    tree.writeFile("outside/passwd", "secret");
    tree.writeFile("c/DOS/INSIDE.TXT", "inside");
    fs::create_directory_symlink(tree.path("outside"), tree.path("c/toetc"));
    fs::create_symlink(tree.path("outside/passwd"), tree.path("c/flink"));
    fs::create_symlink(tree.path("c/DOS/INSIDE.TXT"), tree.path("c/ilink"));
    DosServices& m = machine("c");
    const std::string listing = run("DIR C:\\ /ON");
    // Name and extension fields, then the size right-aligned in 14 columns.
    const auto line = [](const std::string& name, const std::string& size) {
        return name + std::string(26 - name.size() - size.size(), ' ') + size + " ";
    };
    EXPECT_NE(listing.find(line("TOETC", "0")), std::string::npos) << listing;
    EXPECT_NE(listing.find(line("FLINK", "0")), std::string::npos) << listing;
    EXPECT_NE(listing.find(line("ILINK", "6")), std::string::npos) << listing;
    EXPECT_EQ(m.hostPathOf("C:\\TOETC\\PASSWD"), std::nullopt);
    EXPECT_EQ(m.hostPathOf("C:\\FLINK"), std::nullopt);
    EXPECT_EQ(m.hostPathOf("C:\\ILINK"), tree.path("c/ilink").string());
    // Written through: refused, and the file outside stays as it was.
    EXPECT_EQ(run("DIR C:\\ >C:\\FLINK"), "File creation error\r\n");
    EXPECT_EQ(tree.readFile("outside/passwd"), "secret");
    m.errorTrap.lastError = 0;
    EXPECT_FALSE(m.openForReading("C:\\FLINK"));
    EXPECT_EQ(m.errorTrap.lastError, 75);
    m.errorTrap.lastError = 0;
    m.changeDirectory("C:\\TOETC");
    EXPECT_EQ(m.errorTrap.lastError, 76);
    const std::optional<int> inside = m.openForReading("C:\\ILINK");
    ASSERT_TRUE(inside);
    EXPECT_EQ(m.readLine(*inside), "inside");
    m.closeFile(*inside);
}

TEST_F(DosMachineTest, WithDosLinksFollowTheyLeadWhereTheyPoint) {
    tree.writeFile("outside/passwd", "secret");
    fs::create_symlink(tree.path("outside/passwd"), tree.path("c/flink"));
    DosServices& m = machine("c", {{"DOSLINKS", "follow"}});
    EXPECT_EQ(m.hostPathOf("C:\\FLINK"), tree.path("c/flink").string());
    const std::optional<int> file = m.openForReading("C:\\FLINK");
    ASSERT_TRUE(file);
    EXPECT_EQ(m.readLine(*file), "secret");
    m.closeFile(*file);
}

// A link that leads back to itself is a file of 0 bytes that cannot be opened
// (path not found), however it is reached; nothing goes round it for ever.
TEST_F(DosMachineTest, ALinkToItselfIsListedAndRefused) {
    fs::create_symlink(tree.path("c").string() + "/self", tree.path("c/self"));
    const int code = test::resultWithin(5, [this] {
        DosServices& m = machine("c");
        if (run("DIR C:\\ /A-D").find("SELF" + std::string(21, ' ') + "0 ") == std::string::npos) {
            return 1;
        }
        m.errorTrap.lastError = 0;
        return m.openForReading("C:\\SELF") ? 2 : m.errorTrap.lastError;
    });
    EXPECT_EQ(code, 76);
}

// ".." in a link's target is taken from where the part before it leads, as the
// host takes it: a link that climbs out through another leads out, and the host
// path of an entry opens what the drive opens.
TEST_F(DosMachineTest, DotDotInALinkIsTakenWhereThePartBeforeItLeads) {
    tree.writeFile("outside/c/f.txt", "outside");
    tree.makeDirectory("outside/deep");
    tree.writeFile("c/c/f.txt", "the drive's c");
    tree.writeFile("c/docs/c/f.txt", "c in docs");
    tree.makeDirectory("c/docs/sub");
    const std::string drive = tree.path("c").string();
    fs::create_directory_symlink(tree.path("outside/deep"), tree.path("c/b"));
    fs::create_directory_symlink(drive + "/b/../c", tree.path("c/a"));
    fs::create_directory_symlink("docs/sub", tree.path("c/hop"));
    fs::create_directory_symlink(drive + "/hop/../c", tree.path("c/in"));
    DosServices& m = machine("c");
    EXPECT_EQ(run("DIR C:\\A /B"), "A\r\n");  // a file of 0 bytes, not the drive's C
    EXPECT_EQ(run("DIR C:\\IN /B"), "F.TXT\r\n");
    struct Row {
        std::string dosPath;
        std::string contents;  // "" when it cannot be opened and has no host path
    };
    const std::vector<Row> rows = {
        {"C:\\A\\F.TXT", ""},
        {"C:\\A", ""},
        {"C:\\IN\\F.TXT", "c in docs"},
        {"C:\\C\\F.TXT", "the drive's c"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dosPath);
        const std::optional<std::string> host = m.hostPathOf(row.dosPath);
        const std::optional<int> file = m.openForReading(row.dosPath);
        if (row.contents.empty()) {
            EXPECT_EQ(host, std::nullopt);
            EXPECT_FALSE(file);
            continue;
        }
        ASSERT_TRUE(host);
        EXPECT_EQ(test::fileContents(*host), row.contents);
        ASSERT_TRUE(file);
        EXPECT_EQ(m.readLine(*file), row.contents);
        m.closeFile(*file);
    }
}

// A link's standing belongs to the drive it is seen through, whichever drive read
// its directory first: a link into C: that lies in D: leads out of D:.
TEST_F(DosMachineTest, ALinkLeadsOutOfOneDriveAndStaysInsideAnother) {
    tree.writeFile("x/outside.txt", "only on C");
    tree.makeDirectory("x/t/sub");
    fs::create_symlink(tree.path("x/outside.txt"), tree.path("x/t/sub/out.txt"));
    // Long unchanged, so that a listing once read is kept.
    test::setLocalTime(tree.path("x/t/sub"), 2001, 1, 1, 12, 0);
    const DriveTable nested = {{'C', tree.path("x").string()},
                               {'D', tree.path("x/t/sub").string()}};
    for (const bool cFirst : {true, false}) {
        SCOPED_TRACE(cFirst ? "C: listed first" : "D: listed first");
        DosServices m(nested, {}, tree.path("x").string());
        m.errorTrap.on = true;
        std::string listing;
        m.setScreenOutput([&listing](std::string_view text) { listing.append(text); });
        const auto sizeListed = [&](const std::string& directory) {
            listing.clear();
            m.runCommand("DIR " + directory + " /A-D");
            const std::size_t line = listing.find("OUT      TXT");
            return line == std::string::npos ? std::string("none") : listing.substr(line + 12, 14);
        };
        const std::string first = sizeListed(cFirst ? "C:\\T\\SUB" : "D:\\");
        const std::string second = sizeListed(cFirst ? "D:\\" : "C:\\T\\SUB");
        EXPECT_EQ(cFirst ? first : second, "             9");
        EXPECT_EQ(cFirst ? second : first, "             0");
        EXPECT_EQ(m.hostPathOf("C:\\T\\SUB\\OUT.TXT"), tree.path("x/t/sub/out.txt").string());
        EXPECT_EQ(m.hostPathOf("D:\\OUT.TXT"), std::nullopt);
        const std::optional<int> inside = m.openForReading("C:\\T\\SUB\\OUT.TXT");
        ASSERT_TRUE(inside);
        EXPECT_EQ(m.readLine(*inside), "only on C");
        m.closeFile(*inside);
        m.errorTrap.lastError = 0;
        EXPECT_FALSE(m.openForReading("D:\\OUT.TXT"));
        EXPECT_EQ(m.errorTrap.lastError, 75);
    }
}

// Names stay with their entries while the machine lives: a new entry gets a name
// no entry of the directory has had, and a DOS path keeps naming its host file.
TEST_F(DosMachineTest, NamesStayWithTheirEntries) {
    tree.writeFile("c/longname0005.txt", "five");
    tree.writeFile("c/longname0007.txt", "seven");
    DosServices& m = machine("c");
    ASSERT_EQ(m.hostPathOf("C:\\LONGNA~1.TXT"), tree.path("c/longname0005.txt").string());
    tree.writeFile("c/longname0001.txt", "one");
    EXPECT_EQ(m.hostPathOf("C:\\LONGNA~1.TXT"), tree.path("c/longname0005.txt").string());
    EXPECT_EQ(m.hostPathOf("C:\\LONGNA~3.TXT"), tree.path("c/longname0001.txt").string());
    fs::remove(tree.path("c/longname0007.txt"));
    tree.writeFile("c/longname0009.txt", "nine");
    EXPECT_EQ(m.hostPathOf("C:\\LONGNA~2.TXT"), tree.path("c/LONGNA~2.TXT").string())
        << "a freed name stays free: it names no file but a new one of that name";
    EXPECT_EQ(m.hostPathOf("C:\\LONGNA~4.TXT"), tree.path("c/longname0009.txt").string());
    // A machine that sees the directory for the first time names it afresh.
    DosServices fresh(drives(), {}, tree.path("c").string());
    fresh.errorTrap.on = true;
    EXPECT_EQ(fresh.hostPathOf("C:\\LONGNA~1.TXT"), tree.path("c/longname0001.txt").string());
}

// A name freed by an entry that went stays free through the listings after it: an
// entry made later gets another.
TEST_F(DosMachineTest, AFreedNameStaysFreeThroughLaterListings) {
    tree.writeFile("c/longname0005.txt", "five");
    tree.writeFile("c/readme.txt");
    DosServices& m = machine("c");
    EXPECT_EQ(run("DIR C:\\ /A-D /B /ON"), "LONGNA~1.TXT\r\nREADME.TXT\r\n");
    m.deleteFile("C:\\LONGNA~1.TXT");
    EXPECT_EQ(run("DIR C:\\ /A-D /B /ON"), "README.TXT\r\n");
    tree.writeFile("c/longname0001.txt", "one");
    EXPECT_EQ(run("DIR C:\\ /A-D /B /ON"), "LONGNA~2.TXT\r\nREADME.TXT\r\n");
    EXPECT_EQ(m.hostPathOf("C:\\LONGNA~2.TXT"), tree.path("c/longname0001.txt").string());
}

// Where a link leads can change while the directory that holds it does not: its
// target is made elsewhere, or a link on the way to it is turned. What the link
// is, a directory, a file or a link out of the drive, is what it is now.
TEST_F(DosMachineTest, ALinkIsWhatItLeadsToNowThoughItsDirectoryIsUnchanged) {
    const std::string drive = tree.path("c").string();
    tree.makeDirectory("c/links");
    tree.makeDirectory("c/store");
    tree.writeFile("c/deep/.keep");
    tree.writeFile("c/f.txt", "the drive's");
    tree.writeFile("outside/f.txt", "outside");
    tree.makeDirectory("outside/deep");
    fs::create_directory_symlink(drive + "/store/data", tree.path("c/links/data"));
    fs::create_directory_symlink(drive + "/deep", tree.path("c/turn"));
    fs::create_symlink(drive + "/turn/../f.txt", tree.path("c/links/f.txt"));
    // Long unchanged, so that a listing once read is kept.
    test::setLocalTime(tree.path("c/links"), 2001, 1, 1, 12, 0);
    DosServices& m = machine("c");
    ASSERT_EQ(run("DIR C:\\LINKS /A-D /B /ON"), "DATA\r\nF.TXT\r\n");
    ASSERT_EQ(m.hostPathOf("C:\\LINKS\\F.TXT"), tree.path("c/links/f.txt").string());
    // Changes outside c/links: the link's target is made, the link on the way turned out.
    tree.writeFile("c/store/data/new.txt", "new");
    fs::remove(tree.path("c/turn"));
    fs::create_directory_symlink(tree.path("outside/deep"), tree.path("c/turn"));
    test::setLocalTime(tree.path("c/links"), 2001, 1, 1, 12, 0);
    EXPECT_EQ(run("DIR C:\\LINKS /AD /B"), "DATA\r\n");
    m.errorTrap.lastError = 0;
    m.changeDirectory("C:\\LINKS\\DATA");
    EXPECT_EQ(m.errorTrap.lastError, 0);
    EXPECT_EQ(run("DIR C:\\LINKS\\DATA /B"), "NEW.TXT\r\n");
    // It leads out now: no host path, which would open the file outside.
    const std::optional<std::string> host = m.hostPathOf("C:\\LINKS\\F.TXT");
    EXPECT_EQ(host, std::nullopt) << test::fileContents(host.value_or(""));
}

}  // namespace
}  // namespace fileopen
