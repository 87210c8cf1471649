/*
 * Drives a DosServices machine through its file numbers and checks what comes back, what lands in
 * a temporary host tree, and which DOS error code is left in errorTrap.lastError. A test gets a
 * number from one of the three opens (reading, writing, records), passes it to the read, write or
 * seek calls, and gives it back with closeFile. The fixture supplies one machine standing at the
 * root of C:, which is the directory "c" of the tree. A later success does not clear lastError, so
 * tests that expect several failures in a row set it to 0 between them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos/dosfixture.h"
#include "platform/dos/dosservices.h"
#include "platform/errortrap.h"

namespace fileopen {
namespace {

namespace fs = std::filesystem;

class DosFilesTest : public test::DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        // The argument is the host working directory, relative to the tree, so names without a
        // path, such as "old.txt", are looked up in C:\.
        machine_ = &machine("c");
    }

    DosServices& dos() { return *machine_; }

    // Opens a text file of these contents for reading.
    int openText(const std::string& contents) {
        // The file is reused by each call, so a caller closes one number before asking for the
        // next. Written in small letters and opened in capitals, it also relies on DOS names being
        // matched without regard to case.
        tree.writeFile("c/input.txt", contents);
        std::optional<int> file = machine_->openForReading("C:\\INPUT.TXT");
        // An ASSERT returns without a value and so cannot stand in a function that returns int. A
        // failed open is noted here and the test goes on with 0, which is not a number the opens
        // hand out: they start at 1.
        EXPECT_TRUE(file.has_value());
        return file.value_or(0);
    }

  private:
    // Not owned here. GoogleTest builds a new fixture object for each test, and SetUp fills this
    // in before the test body runs.
    DosServices* machine_ = nullptr;
};

TEST_F(DosFilesTest, WrittenLinesEndInCrLfAndReachTheDiskOnClose) {
    DosServices& m = dos();
    const std::optional<int> file = m.openForWriting("C:\\out.txt");
    // An empty optional is unequal to 1, so this also guards the dereferences below.
    ASSERT_EQ(file, 1);
    m.writeText(*file, "[-");
    m.writeText(*file, "A");
    m.writeLine(*file, "-]       ");
    m.writeLine(*file, "");
    // Asked before the close, so the length counts output that may still be pending: 2 + 1 + 9
    // characters and CR LF make 14, and the empty line's CR LF makes 16.
    EXPECT_EQ(m.fileLength(*file), 16);
    m.closeFile(*file);
    EXPECT_EQ(test::fileContents(tree.path("c/out.txt")), "[-A-]       \r\n\r\n");
    EXPECT_EQ(m.errorTrap.lastError, 0);
}

TEST_F(DosFilesTest, OpenForWritingEmptiesAnExistingFileUnderItsHostName) {
    tree.writeFile("c/Old.Txt", "old contents");
    DosServices& m = dos();
    const std::optional<int> file = m.openForWriting("old.txt");
    ASSERT_TRUE(file);
    m.writeLine(*file, "new");
    m.closeFile(*file);
    EXPECT_EQ(test::fileContents(tree.path("c/Old.Txt")), "new\r\n");
    // Only a host file system that tells capitals from small letters can show this: had the open
    // made a second file, it would stand beside Old.Txt.
    EXPECT_FALSE(tree.exists("c/old.txt"));
}

TEST_F(DosFilesTest, FileNumbersAreTheSmallestFree) {
    DosServices& m = dos();
    EXPECT_EQ(m.openForWriting("a.txt"), 1);
    EXPECT_EQ(m.openForWriting("b.txt"), 2);
    m.closeFile(1);
    // Number 1 was freed just above and is given out again, while b.txt is still open for writing
    // as 2. With both taken, the next open gets 3.
    EXPECT_EQ(m.openForReading("b.txt"), 1);
    EXPECT_EQ(m.openForWriting("c.txt"), 3);
}

// One file's contents and the items that successive readItem calls must deliver from it, in order.
struct ItemRow {
    std::string contents;
    std::vector<std::string> items;  // then reading once more is 62
};

TEST_F(DosFilesTest, ReadItemTakesTextUpToACommaOrTheLineEnd) {
    // Blanks around an item are dropped, and a comma or a line end closes it: "  a, b ,c  " gives
    // a, b and c. Nothing between two commas, or a line of blanks, is an empty item. The last line
    // end adds no item after it, and an empty file has none at all.
    const std::vector<ItemRow> rows = {
        {"\r\n Volume in drive C has no label\r\n", {"", "Volume in drive C has no label"}},
        {"  a, b ,c  \r\nnext\r\n", {"a", "b", "c", "next"}},
        {"C:\\SUB\r\n", {"C:\\SUB"}},
        {"\r\n\r\n", {"", ""}},
        {"no line end", {"no line end"}},
        {"a,,b\r\n", {"a", "", "b"}},
        {"unix\nlines\n", {"unix", "lines"}},
        {"   \r\n", {""}},
        {"", {}},
    };
    for (const ItemRow& row : rows) {
        DosServices& m = dos();
        const int file = openText(row.contents);
        for (const std::string& expected : row.items) {
            EXPECT_FALSE(m.atEnd(file)) << row.contents;
            EXPECT_EQ(m.readItem(file), expected) << row.contents;
        }
        // For a file opened for reading, the end shows as soon as the last item is taken, before
        // any read has failed. Files opened for records behave differently; see below.
        EXPECT_TRUE(m.atEnd(file)) << row.contents;
        // Without this the 62 left by the row before would satisfy the check even if this read
        // recorded nothing.
        m.errorTrap.lastError = 0;
        EXPECT_EQ(m.readItem(file), std::nullopt) << row.contents;
        EXPECT_EQ(m.errorTrap.lastError, 62) << row.contents;
        m.closeFile(file);
    }
}

TEST_F(DosFilesTest, ReadLineKeepsBlanksAndConsumesTheLineEnd) {
    DosServices& m = dos();
    // Unlike readItem, the comma in 1,234 does not split the line and outer blanks stay. The final
    // line has no line end and is still delivered whole.
    const int file = openText("AUTOEXEC BAT  1,234 05-31-94\r\n  blanks  \r\n\r\nlast");
    EXPECT_EQ(m.readLine(file), "AUTOEXEC BAT  1,234 05-31-94");
    EXPECT_EQ(m.readLine(file), "  blanks  ");
    EXPECT_EQ(m.readLine(file), "");
    EXPECT_EQ(m.readLine(file), "last");
    EXPECT_TRUE(m.atEnd(file));
    EXPECT_EQ(m.readLine(file), std::nullopt);
    EXPECT_EQ(m.errorTrap.lastError, 62);
}

TEST_F(DosFilesTest, LongFilesReadWholeAcrossBlocks) {
    std::string contents;
    std::vector<std::string> lines;
    // The 0 to 6 trailing blanks vary the line length, so line ends fall at shifting offsets in a
    // file of about 1.39 million bytes. A CR and its LF may then come in different blocks.
    for (int i = 0; i < 100000; ++i) {
        lines.push_back("LINE" + std::to_string(i) +
                        std::string(static_cast<std::size_t>(i % 7), ' '));
        contents += lines.back() + "\r\n";
    }
    DosServices& m = dos();
    const int file = openText(contents);
    std::size_t count = 0;
    while (!m.atEnd(file)) {
        // Stops the loop if atEnd never turns true, and keeps the index below within the vector.
        ASSERT_LT(count, lines.size());
        ASSERT_EQ(m.readLine(file), lines[count]);
        ++count;
    }
    EXPECT_EQ(count, lines.size());
    EXPECT_EQ(m.errorTrap.lastError, 0);
}

TEST_F(DosFilesTest, RecordsAreReadByPositionAndPaddedWithZerosPastTheEnd) {
    tree.writeFile("c/records.tmp", "AUTOEXEC.BAT\r\nCONFIG  .SYS\r\nREADME      \r\n");
    DosServices& m = dos();
    const std::optional<int> file = m.openForRecords("C:\\RECORDS.TMP");
    ASSERT_TRUE(file);
    // Positions count from 1 and a record is 14 bytes, 12 of text and CR LF, so record n, counted
    // from 0, starts at 14 * n + 1. Record 1 starts at 15.
    m.seekTo(*file, 14 * 1 + 1);
    EXPECT_EQ(m.readBytes(*file, 14), "CONFIG  .SYS\r\n");
    EXPECT_FALSE(m.atEnd(*file));
    EXPECT_EQ(m.readBytes(*file, 14), "README      \r\n");
    // The last record has been read exactly to the end, yet atEnd stays false: with records, only
    // a read that asks for more than is left sets it.
    EXPECT_FALSE(m.atEnd(*file));
    EXPECT_EQ(m.readBytes(*file, 14), std::string(14, '\0'));
    EXPECT_TRUE(m.atEnd(*file));
    m.seekTo(*file, 1);
    EXPECT_FALSE(m.atEnd(*file));  // seeking clears the end
    EXPECT_EQ(m.readBytes(*file, 14), "AUTOEXEC.BAT\r\n");
    // Position 37 of 42 leaves 6 bytes, four blanks and CR LF. The other 8 of the 14 asked for
    // come back as zeros, and the short read sets the end.
    m.seekTo(*file, 14 * 2 + 9);
    EXPECT_EQ(m.readBytes(*file, 14), std::string("    \r\n") + std::string(8, '\0'));
    EXPECT_TRUE(m.atEnd(*file));
    // Reading past the end neither lengthens the file nor counts as an error.
    EXPECT_EQ(m.fileLength(*file), 42);
    EXPECT_EQ(m.errorTrap.lastError, 0);
}

TEST_F(DosFilesTest, RecordsOfALargeFileAreReadAtAnyPosition) {
    std::string contents;
    for (int i = 0; i < 20000; ++i) {
        char record[16];
        // R, 11 digits and CR LF are 14 bytes, which with the closing zero fit the 16 of the
        // buffer.
        std::snprintf(record, sizeof record, "R%011d\r\n", i);
        contents += record;
    }
    tree.writeFile("c/big.tmp", contents);
    DosServices& m = dos();
    const std::optional<int> file = m.openForRecords("big.tmp");
    ASSERT_TRUE(file);
    // The order jumps back and forth so that no read simply continues the one before. Record 4681
    // starts at byte offset 65534 and so lies across the 64 KB mark; 4682 is the first one wholly
    // beyond it.
    for (int n : {19999, 0, 4681, 4682, 12000, 1}) {
        m.seekTo(*file, 14LL * n + 1);
        char expected[16];
        std::snprintf(expected, sizeof expected, "R%011d\r\n", n);
        EXPECT_EQ(m.readBytes(*file, 14), expected) << n;
        // Holds for record 19999 too: it fills positions 279987 to 280000, the last of the file,
        // and no byte is missing.
        EXPECT_FALSE(m.atEnd(*file)) << n;
    }
}

TEST_F(DosFilesTest, ClosingANumberThatIsNotOpenDoesNothing) {
    // closeFile is the exception among the calls that take a number: the others fail with error
    // 52, as the next test shows.
    dos().closeFile(7);
    EXPECT_EQ(dos().errorTrap.lastError, 0);
}

TEST_F(DosFilesTest, EveryOperationOnANumberThatIsNotOpenIsFatalError52) {
    DosServices& m = dos();
    const std::vector<std::pair<std::string, std::function<void()>>> operations = {
        {"readItem", [&m] { m.readItem(3); }},
        {"readLine", [&m] { m.readLine(3); }},
        {"writeLine", [&m] { m.writeLine(3, "x"); }},
        {"writeText", [&m] { m.writeText(3, "x"); }},
        {"atEnd", [&m] { m.atEnd(3); }},
        {"seekTo", [&m] { m.seekTo(3, 1); }},
        {"readBytes", [&m] { m.readBytes(3, 14); }},
        {"fileLength", [&m] { m.fileLength(3); }},
    };
    for (const auto& [name, operation] : operations) {
        m.errorTrap = ErrorTrap{.lastError = 0, .on = true};  // a fatal failure switches it off
        // The trap is on, so an ordinary failure would only be recorded. The throw is what shows
        // that this one is fatal all the same.
        EXPECT_THROW(operation(), FatalError) << name;
        EXPECT_EQ(m.errorTrap.lastError, 52) << name;
    }
}

TEST_F(DosFilesTest, UsingAFileAgainstItsModeIsBadFileMode) {
    DosServices& m = dos();
    // Left open while the same file is opened for reading, so that two numbers of different modes
    // are at hand.
    const int written = *m.openForWriting("w.txt");
    const int read = *m.openForReading("w.txt");
    m.readItem(written);
    EXPECT_EQ(m.errorTrap.lastError, 54);
    m.errorTrap.lastError = 0;
    m.writeLine(read, "x");
    EXPECT_EQ(m.errorTrap.lastError, 54);
    m.errorTrap.lastError = 0;
    // Seeking belongs to files from openForRecords; one opened for reading refuses it even for
    // position 1.
    m.seekTo(read, 1);
    EXPECT_EQ(m.errorTrap.lastError, 54);
}

// A call that must fail, the code it must leave in lastError, and a description for the failure
// message.
struct OpenErrorRow {
    std::string what;
    std::function<void(DosServices&)> operation;
    int error;
};

TEST_F(DosFilesTest, FileServiceFailuresReportTheirDosCodes) {
    tree.makeDirectory("c/SUB");
    tree.writeFile("c/SUB/there.txt");
    // A missing last part gives 53, a missing directory or drive before it 76, a name DOS does not
    // allow 64, and a drive without a disk 71. A directory in the way gives 75 when opened, but 53
    // when deleted, since deleteFile looks for files only.
    const std::vector<OpenErrorRow> rows = {
        {"read a missing file", [](DosServices& m) { m.openForReading("C:\\SUB\\NONE.TXT"); }, 53},
        {"read in a missing directory", [](DosServices& m) { m.openForReading("C:\\NOPE\\X.TXT"); },
         76},
        {"read a directory", [](DosServices& m) { m.openForReading("C:\\SUB"); }, 75},
        {"records of a missing file", [](DosServices& m) { m.openForRecords("C:\\NONE.TMP"); }, 53},
        {"records in a missing directory", [](DosServices& m) { m.openForRecords("\\NOPE\\A"); },
         76},
        {"write in a missing directory", [](DosServices& m) { m.openForWriting("\\NOPE\\A.TXT"); },
         76},
        {"write over a directory", [](DosServices& m) { m.openForWriting("\\SUB"); }, 75},
        {"write a wildcard name", [](DosServices& m) { m.openForWriting("\\A*.TXT"); }, 64},
        {"write a name with >", [](DosServices& m) { m.openForWriting("\\A>B"); }, 64},
        {"write a name that is no DOS name", [](DosServices& m) { m.openForWriting("\\a b.txt"); },
         64},
        {"write a path ending in a separator", [](DosServices& m) { m.openForWriting("\\SUB\\"); },
         64},
        {"write on a missing drive", [](DosServices& m) { m.openForWriting("Q:\\A.TXT"); }, 76},
        {"write on an empty diskette drive", [](DosServices& m) { m.openForWriting("A:\\A.TXT"); },
         71},
        {"delete a missing file", [](DosServices& m) { m.deleteFile("\\SUB\\NONE.TXT"); }, 53},
        {"delete in a missing directory", [](DosServices& m) { m.deleteFile("\\NOPE\\X.TXT"); },
         76},
        {"delete a directory", [](DosServices& m) { m.deleteFile("\\SUB"); }, 53},
        {"delete by a mask nothing matches", [](DosServices& m) { m.deleteFile("\\SUB\\*.BAK"); },
         53},
        {"private directory that exists", [](DosServices& m) { m.makePrivateDirectory("\\sub"); },
         75},
        {"private directory over a file",
         [](DosServices& m) { m.makePrivateDirectory("\\SUB\\THERE.TXT"); }, 75},
        {"private directory in a missing one",
         [](DosServices& m) { m.makePrivateDirectory("\\NOPE\\X"); }, 76},
        {"remove a directory that is not empty", [](DosServices& m) { m.removeDirectory("\\SUB"); },
         75},
        {"remove a missing directory", [](DosServices& m) { m.removeDirectory("\\NOPE"); }, 76},
        {"remove the root", [](DosServices& m) { m.removeDirectory("C:\\"); }, 75},
    };
    DosServices& m = dos();
    for (const OpenErrorRow& row : rows) {
        m.errorTrap.lastError = 0;
        row.operation(m);
        EXPECT_EQ(m.errorTrap.lastError, row.error) << row.what;
    }
    // None of the refused calls may have touched the file they ran into.
    EXPECT_TRUE(tree.exists("c/SUB/there.txt"));
}

// The host path of a DOS path that names no entry yet is the file the machine
// creates for it, and where it gives none, it creates nothing.
TEST_F(DosFilesTest, TheHostPathOfANewFileIsTheFileOpenForWritingCreates) {
    tree.writeFile("c/My Projects/PLAN.TXT");
    tree.writeFile("outside.txt");
    // The link lies on the drive but leads out of it, so C:\OUT.TXT must have no host path and
    // must not be opened for writing.
    fs::create_symlink(tree.path("outside.txt"), tree.path("c/out.txt"));
    struct Case {
        std::string dosPath;
        std::optional<std::string> created;  // relative to the tree; none: no host path
    };
    // A device name is refused with an extension as well (NUL.TXT), and so is a base name over 8
    // characters. LONGNA~1.TXT stands for no longer name here, so it is taken literally; MYPROJ~1
    // does name an entry and leads into "My Projects".
    const std::vector<Case> cases = {
        {"C:\\NEW.TXT", "c/NEW.TXT"},
        {"C:\\NOEXT", "c/NOEXT"},
        {"C:\\A-B.C", "c/A-B.C"},
        {"C:\\new.txt", "c/new.txt"},
        {"C:\\LONGNA~1.TXT", "c/LONGNA~1.TXT"},
        {"C:\\MYPROJ~1\\NEW.TXT", "c/My Projects/NEW.TXT"},
        {"C:\\*.*", std::nullopt},
        {"C:\\NEW?.TXT", std::nullopt},
        {"C:\\CON", std::nullopt},
        {"C:\\NUL.TXT", std::nullopt},
        {"C:\\ABCDEFGHIJKL", std::nullopt},
        {"C:\\OUT.TXT", std::nullopt},
    };
    DosServices& m = dos();
    for (const Case& c : cases) {
        // Asked before the open, while the name has no entry yet; afterwards it would merely find
        // the file just made.
        const std::optional<std::string> hostPath = m.hostPathOf(c.dosPath);
        EXPECT_EQ(hostPath,
                  c.created ? std::optional(tree.path(*c.created).string()) : std::nullopt)
            << c.dosPath;
        const std::optional<int> file = m.openForWriting(c.dosPath);
        EXPECT_EQ(file.has_value(), c.created.has_value()) << c.dosPath;
        if (file) {
            m.closeFile(*file);
            EXPECT_TRUE(tree.exists(*c.created)) << c.dosPath;
            // Each case needs the name to be new. Were NEW.TXT left behind, C:\new.txt would find
            // it instead of making a file in small letters.
            fs::remove(tree.path(*c.created));
        }
    }
    EXPECT_EQ(test::fileContents(tree.path("outside.txt")), "");
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(tree.path("c"))) {
        left.push_back(entry.path().lexically_relative(tree.path("c")).string());
    }
    // Directory iteration has no fixed order. It also does not descend into linked directories by
    // default.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"My Projects", "My Projects/PLAN.TXT", "out.txt"}))
        << "nothing else was created";
}

// A new file whose DOS name holds a letter beyond ASCII gets the host name of that
// text in UTF-8, as host names are read (the host path given for it before it is
// made names it too): listed again, it has the DOS name it was made under, and
// that name keeps naming it. A small letter stays small on the
// host as an ASCII one does; one that DOS upper-cases to a plain letter (\x85,
// "a" with grave, to A) is made that letter, which the name lists under.
TEST_F(DosFilesTest, ANewFileKeepsTheDosNameItWasMadeUnder) {
    struct Case {
        std::string given;   // the DOS name it is made under, code page 437
        std::string host;    // the host name it gets, UTF-8
        std::string listed;  // the DOS name DIR lists it under
    };
    const std::vector<Case> cases = {
        {"\x8EX.TXT", "\u00C4X.TXT", "\x8EX.TXT"},
        {"\x84y.txt", "\u00E4y.txt", "\x8EY.TXT"},
        {"\xE1\x9A.TXT", "\u00DF\u00DC.TXT", "\xE1\x9A.TXT"},
        {"\x85z.txt", "Az.txt", "AZ.TXT"},
    };
    DosServices& m = dos();
    for (const Case& c : cases) {
        const std::string made = tree.path("c/" + c.host).string();
        EXPECT_EQ(m.hostPathOf("C:\\" + c.given), made) << "the host path of the new file";
        const std::optional<int> file = m.openForWriting("C:\\" + c.given);
        ASSERT_TRUE(file) << c.host;
        m.writeLine(*file, "made");
        m.closeFile(*file);
        EXPECT_EQ(tree.readFile("c/" + c.host), "made\r\n") << "the host name in UTF-8";
        // /A-D leaves out directories, so the one line expected is the file just made. That holds
        // for each case because the case before deleted its own file.
        EXPECT_EQ(run("DIR C:\\ /A-D /B"), c.listed + "\r\n") << c.host;
        EXPECT_EQ(m.hostPathOf("C:\\" + c.given), made);
        m.deleteFile("C:\\" + c.given);
        EXPECT_EQ(m.errorTrap.lastError, 0) << c.host;
        EXPECT_FALSE(tree.exists("c/" + c.host)) << "the given name deletes it";
    }
}

TEST_F(DosFilesTest, FailedOpenDeliversNoNumber) {
    EXPECT_EQ(dos().openForReading("NONE.TXT"), std::nullopt);
    EXPECT_EQ(dos().openForWriting("\\NOPE\\X"), std::nullopt);
}

TEST_F(DosFilesTest, PermissionFailuresAreAccessDenied) {
    // Permission bits do not stop root, so the body has to run as an ordinary user for the
    // refusals to happen.
    test::runAsOrdinaryUser(tree, [&] {
        tree.writeFile("c/locked.txt", "x");
        fs::permissions(tree.path("c/locked.txt"), fs::perms::none);
        tree.makeDirectory("c/ro");
        // Read and search without write: the directory can be entered, but no new entry can be
        // made in it.
        fs::permissions(tree.path("c/ro"), fs::perms::owner_read | fs::perms::owner_exec);
        DosServices& m = dos();
        m.openForReading("LOCKED.TXT");
        EXPECT_EQ(m.errorTrap.lastError, 75);
        m.errorTrap.lastError = 0;
        m.openForWriting("RO\\NEW.TXT");
        EXPECT_EQ(m.errorTrap.lastError, 75);
    });
}

TEST_F(DosFilesTest, TooManyOpenFilesIsError67) {
    DosServices& m = dos();
    tree.writeFile("c/many.txt");
    int opened = 0;
    while (m.openForReading("MANY.TXT")) {
        // The files are never closed, so each pass uses up a number until an open fails. The bound
        // ends the test if no limit is ever met.
        ASSERT_LT(++opened, 1000);
    }
    EXPECT_EQ(m.errorTrap.lastError, 67);
    // The exact limit is left open; only a minimum of 15 files at once is required.
    EXPECT_GE(opened, 15);
}

TEST_F(DosFilesTest, DeleteFileRemovesTheNamedFileOnly) {
    tree.writeFile("c/dummy1.tmp");
    tree.writeFile("c/dummy2.tmp");
    dos().deleteFile("C:\\DUMMY1.TMP");
    EXPECT_EQ(dos().errorTrap.lastError, 0);
    EXPECT_FALSE(tree.exists("c/dummy1.tmp"));
    EXPECT_TRUE(tree.exists("c/dummy2.tmp"));
    dos().deleteFile("C:\\DUMMY1.TMP");
    EXPECT_EQ(dos().errorTrap.lastError, 53);
}

TEST_F(DosFilesTest, DeleteByMaskRemovesMatchingFilesButNotHiddenOnesOrDirectories) {
    tree.writeFile("c/a.tmp");
    tree.writeFile("c/b.tmp");
    tree.writeFile("c/keep.txt");
    tree.writeFile("c/.hidden.tmp");
    tree.makeDirectory("c/dir.tmp");
    // A mask without a path applies to the current directory. The name with a leading dot counts
    // as hidden, and dir.tmp matches the mask but is a directory, so both stay.
    dos().deleteFile("*.TMP");
    EXPECT_EQ(dos().errorTrap.lastError, 0);
    EXPECT_FALSE(tree.exists("c/a.tmp"));
    EXPECT_FALSE(tree.exists("c/b.tmp"));
    EXPECT_TRUE(tree.exists("c/keep.txt"));
    EXPECT_TRUE(tree.exists("c/.hidden.tmp"));
    EXPECT_TRUE(tree.exists("c/dir.tmp"));
}

TEST_F(DosFilesTest, PrivateDirectoryIsMadeForThisUserOnlyUnderTheNameAsGiven) {
    EXPECT_TRUE(dos().makePrivateDirectory("C:\\abcd1234"));
    // The word struct is needed because stat is also the name of the function called below.
    struct stat status {};
    ASSERT_EQ(stat(tree.path("c/abcd1234").c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    // The mask drops the file type bits and leaves the permissions: everything for the owner,
    // nothing for group or others.
    EXPECT_EQ(status.st_mode & 0777, 0700U);
    // Differs from the first name only in case, so to DOS it is the same directory and already
    // exists.
    EXPECT_FALSE(dos().makePrivateDirectory("C:\\ABCD1234"));
    EXPECT_EQ(dos().errorTrap.lastError, 75);
}

TEST_F(DosFilesTest, ScratchFilesLiveAndGoInAPrivateDirectory) {
    DosServices& m = dos();
    ASSERT_TRUE(m.makePrivateDirectory("C:\\ABCD1234"));
    const std::optional<int> file = m.openForWriting("C:\\ABCD1234\\dummy1.tmp");
    ASSERT_TRUE(file);
    m.writeLine(*file, "x");
    m.closeFile(*file);
    EXPECT_TRUE(tree.exists("c/ABCD1234/dummy1.tmp"));
    // The file has to go first, since removing a directory that still holds something fails with
    // 75. One check after both calls is enough, because an error from either would remain.
    m.deleteFile("C:\\ABCD1234\\dummy1.tmp");
    m.removeDirectory("C:\\ABCD1234");
    EXPECT_EQ(m.errorTrap.lastError, 0);
    EXPECT_FALSE(tree.exists("c/ABCD1234"));
}

TEST_F(DosFilesTest, TheCurrentDirectoryCannotBeRemoved) {
    tree.makeDirectory("c/SUB");
    DosServices& m = dos();
    m.changeDirectory("C:\\SUB");
    // SUB is empty, so the refusal can only come from its being the current directory.
    m.removeDirectory("C:\\SUB");
    EXPECT_EQ(m.errorTrap.lastError, 75);
    EXPECT_TRUE(tree.exists("c/SUB"));
}

TEST_F(DosFilesTest, PendingOutputIsWrittenWhenTheMachineGoes) {
    {
        // A machine of its own in an inner block, so that its destructor has run before the file
        // is checked; the fixture's machine is still alive at that point.
        DosServices m(drives(), {}, tree.path("c").string());
        // A new machine starts with its trap off, and a failure would then throw instead of being
        // recorded.
        m.errorTrap.on = true;
        const std::optional<int> file = m.openForWriting("left.txt");
        ASSERT_TRUE(file);
        m.writeLine(*file, "not closed");
    }
    EXPECT_EQ(test::fileContents(tree.path("c/left.txt")), "not closed\r\n");
}

}  // namespace
}  // namespace fileopen
