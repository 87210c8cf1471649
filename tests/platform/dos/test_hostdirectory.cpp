/*
 * Builds small directories on the host and checks what the DOS side makes of them. The first group
 * of tests calls readHostDirectory on a temporary tree, compares the entries with rows written out
 * by hand, and passes the same directory on to readEntryStatus for sizes and times; error numbers
 * come back in the result, so that is looked at before the directory is used. The second group
 * runs whole DIR commands through a DosMachine on a mounted image, where the screen text gathers
 * in one string that is emptied before a command.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos/directorycache.h"
#include "platform/dos/dosfixture.h"
#include "platform/dos/dosservices.h"
#include "platform/dos/hostdirectory.h"
#include "platform/errortrap.h"
#include "support/fixturetree.h"
#include "support/imagefs.h"

namespace fileopen {
namespace {

namespace fs = std::filesystem;
using test::FixtureTree;

// One entry flattened to plain values, so that a whole directory can be compared in one EXPECT_EQ
// and a difference is printed in readable form.
struct EntryRow {
    std::string hostName;
    std::string dosName;
    bool isDirectory;
    bool hidden;
};

// Asks the directory for the host name and the hidden flag, which an entry alone does not give.
// The rows keep the order of `entries`, so comparing them tests the order as well.
std::vector<EntryRow> rowsOf(const HostDirectory& directory) {
    std::vector<EntryRow> rows;
    for (const HostEntry& entry : directory.entries) {
        rows.push_back({std::string(directory.hostName(entry)), HostDirectory::dosName(entry),
                        entry.isDirectory(), directory.hidden(entry)});
    }
    return rows;
}

// Comparing two vectors of rows needs this operator; it must stay in the namespace of EntryRow to
// be found from within GoogleTest.
bool operator==(const EntryRow& a, const EntryRow& b) {
    return a.hostName == b.hostName && a.dosName == b.dosName && a.isDirectory == b.isDirectory &&
           a.hidden == b.hidden;
}

// Without this GoogleTest would print a row as raw bytes. A row reads like ".cache -> CACHE~1 dir
// hidden".
std::ostream& operator<<(std::ostream& out, const EntryRow& row) {
    return out << row.hostName << " -> " << row.dosName << (row.isDirectory ? " dir" : " file")
               << (row.hidden ? " hidden" : "");
}

class HostDirectoryTest : public testing::Test {
  protected:
    FixtureTree tree;
};

// In byte order "." comes before capitals and capitals before small letters, so "My Documents"
// stands ahead of "dangling". A name that only changes case gets no tail (MAKEFILE), while one
// that loses a dot or a blank does (PROFIL~1, MYDOCU~1).
TEST_F(HostDirectoryTest, EntriesInHostByteOrderWithDosNamesAndFlags) {
    tree.writeFile("readme.txt", "hello");
    tree.writeFile("Makefile");
    tree.writeFile(".profile");
    tree.makeDirectory("My Documents");
    tree.makeDirectory(".cache");
    // Link targets are relative to the directory the link is in, so they are given without the
    // tree's path.
    fs::create_directory_symlink("My Documents", tree.path("docs"));
    fs::create_symlink("nowhere", tree.path("dangling"));
    // Two links that lead to each other can't be resolved. Like the dangling one they must be
    // listed as plain files and not make the whole read fail.
    fs::create_symlink("loop2", tree.path("loop1"));
    fs::create_symlink("loop1", tree.path("loop2"));

    const DirectoryRead read = readHostDirectory(HostTree{tree.root().string()}, "");
    ASSERT_EQ(read.error, 0);
    const std::vector<EntryRow> expected = {
        {".cache", "CACHE~1", true, true},          {".profile", "PROFIL~1", false, true},
        {"Makefile", "MAKEFILE", false, false},     {"My Documents", "MYDOCU~1", true, false},
        {"dangling", "DANGLING", false, false},     {"docs", "DOCS", true, false},
        {"loop1", "LOOP1", false, false},           {"loop2", "LOOP2", false, false},
        {"readme.txt", "README.TXT", false, false},
    };
    EXPECT_EQ(rowsOf(*read.directory), expected);
}

// Both lookups compare exactly: the DOS name only in capitals, the host name only in the case it
// has on disk.
TEST_F(HostDirectoryTest, LookupByDosNameAndByHostName) {
    tree.writeFile("readme.txt");
    tree.makeDirectory("My Documents");
    const DirectoryRead read = readHostDirectory(HostTree{tree.root().string()}, "");
    ASSERT_EQ(read.error, 0);
    const HostEntry* byDos = read.directory->findDosName("MYDOCU~1");
    ASSERT_NE(byDos, nullptr);
    EXPECT_EQ(read.directory->hostName(*byDos), "My Documents");
    EXPECT_EQ(read.directory->findDosName("readme.txt"), nullptr);  // DOS names are upper case
    const HostEntry* byHost = read.directory->findHostName("readme.txt");
    ASSERT_NE(byHost, nullptr);
    EXPECT_EQ(HostDirectory::dosName(*byHost), "README.TXT");
    EXPECT_EQ(read.directory->findHostName("README.TXT"), nullptr);
}

TEST_F(HostDirectoryTest, StatusGivesSizesAndTimesAndZeroForLinksThatLeadNowhere) {
    tree.writeFile("five.txt", "12345");
    tree.makeDirectory("sub");
    fs::create_symlink("five.txt", tree.path("link.txt"));
    fs::create_symlink("nowhere", tree.path("dangling"));
    // A time far in the past keeps the target's time apart from that of link.txt itself, which was
    // made during this run.
    test::setLocalTime(tree.path("five.txt"), 1994, 5, 31, 6, 22);

    const DirectoryRead read = readHostDirectory(HostTree{tree.root().string()}, "");
    ASSERT_EQ(read.error, 0);
    const HostDirectory& directory = *read.directory;
    std::vector<std::uint32_t> all;
    // Asks for every entry in order, so that the status of an entry stands at the entry's own
    // index, as statusOf needs.
    for (std::uint32_t i = 0; i < directory.entries.size(); ++i) {
        all.push_back(i);
    }
    std::vector<EntryStatus> status;
    WorkerPool workers;
    ASSERT_EQ(readEntryStatus(HostTree{tree.root().string()}, "", directory, all, status, workers),
              0);
    // findHostName gives a pointer into `entries`, and its distance from the start is the index:
    // dangling 0, five.txt 1, link.txt 2, sub 3. The name must exist, as a null pointer would give
    // a meaningless index.
    const auto statusOf = [&](const std::string& name) {
        return status[static_cast<std::size_t>(directory.findHostName(name) -
                                               directory.entries.data())];
    };
    struct stat five {};
    ASSERT_EQ(stat(tree.path("five.txt").c_str(), &five), 0);
    EXPECT_EQ(statusOf("five.txt").size, 5);
    EXPECT_EQ(statusOf("five.txt").modified, five.st_mtim.tv_sec);
    EXPECT_EQ(statusOf("link.txt").size, 5);
    EXPECT_EQ(statusOf("link.txt").modified, five.st_mtim.tv_sec);
    // The link's own size would be 7, the length of "nowhere"; an entry that leads nowhere has to
    // count as 0 bytes.
    EXPECT_EQ(statusOf("dangling").size, 0);
    EXPECT_FALSE(directory.findHostName("dangling")->isDirectory());
    EXPECT_EQ(statusOf("sub").size, 0);
}

// A path that is missing and a path that is a file give the same number, and the cache passes it
// on unchanged.
TEST_F(HostDirectoryTest, MissingDirectoryIsPathNotFound) {
    EXPECT_EQ(readHostDirectory(HostTree{tree.path("nope").string()}, "").error, 76);
    tree.writeFile("file");
    EXPECT_EQ(readHostDirectory(HostTree{tree.path("file").string()}, "").error, 76);
    DirectoryCache cache;
    EXPECT_EQ(cache.get(HostTree{tree.path("nope").string()}, "").error, 76);
    EXPECT_EQ(cache.get(HostTree{tree.path("file").string()}, "").error, 76);
}

// For root the permission bits would not stop the read, hence the ordinary user. The directory
// exists, so the answer is 75 and not 76.
TEST_F(HostDirectoryTest, UnreadableDirectoryIsAccessDenied) {
    test::runAsOrdinaryUser(tree, [&] {
        tree.makeDirectory("locked");
        fs::permissions(tree.path("locked"), fs::perms::none);
        EXPECT_EQ(readHostDirectory(HostTree{tree.path("locked").string()}, "").error, 75);
    });
}

// DIR where the host's directories give no entry types, so that each entry is
// asked what it is: what each entry is and holds is listed as on any other file
// system, and read anew by every listing.
class EntriesWithoutTypes : public testing::Test {
  protected:
    // Where the image can't be set up the tests are skipped, unless the run requires it; then they
    // fail, so that a missing image does not go unnoticed.
    void SetUp() override {
        if (!fileSystem.failure().empty()) {
            if (test::imageFileSystemRequired()) {
                FAIL() << fileSystem.failure();
            }
            GTEST_SKIP() << fileSystem.failure();
        }
        // The drive is a directory inside the image, which leaves room beside it for a file that
        // is on the same file system but outside the drive.
        fs::create_directory(fileSystem.path("drive"));
    }
    // The test must first send the machine's screen output to `screen`, otherwise this gives an
    // empty string.
    std::string dir(DosMachine& machine, const std::string& command) {
        screen.clear();
        dosServices(machine).errorTrap.on = true;
        machine.runCommand(command);
        return screen;
    }

    // The entry lines of a listing, between its header and its summary.
    static std::vector<std::string> entryLines(const std::string& listing) {
        // A listing has five header lines and two summary lines, so fewer than seven means that
        // nothing matched.
        const std::vector<std::string> lines = test::crlfLines(listing);
        if (lines.size() < 7) {
            return {};
        }
        return {lines.begin() + 5, lines.end() - 2};
    }

    test::ImageFileSystem fileSystem{test::ImageKind::noEntryTypes};
    std::string screen;
};

// Sets a link's own modification time to a local date and time.
void setLinkTime(const fs::path& path, int year, int month, int day, int hour, int minute) {
    // The first time is that of last access, which is left alone; the second is the modification
    // time.
    const timespec times[2] = {{0, UTIME_OMIT},
                               {test::localTime(year, month, day, hour, minute), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Appends, so a second call makes the file grow: 5 bytes and then 1000 give 1,005.
void writeBytes(const fs::path& path, std::size_t count) {
    std::ofstream(path, std::ios::binary | std::ios::app) << std::string(count, 'x');
}

TEST_F(EntriesWithoutTypes, ListsWhatEachEntryIsAndHolds) {
    const fs::path drive = fileSystem.path("drive");
    writeBytes(drive / "readme.txt", 5);
    writeBytes(drive / "Budget Report.docx", 1234);
    writeBytes(fileSystem.path("outside.txt"), 7);
    fs::create_directory(drive / "Old Stuff");
    fs::create_directory_symlink("Old Stuff", drive / "docs");
    fs::create_symlink("readme.txt", drive / "five.txt");
    fs::create_symlink("missing", drive / "nowhere");
    fs::create_symlink("../outside.txt", drive / "outside");
    for (const char* name : {"readme.txt", "Budget Report.docx", "Old Stuff"}) {
        test::setLocalTime(drive / name, 1994, 5, 31, 18, 22);
    }
    // The links get another date than the files and directories, so each line of the listing shows
    // whether its time came from the link (05-26) or from its target (05-31).
    for (const char* name : {"five.txt", "nowhere", "outside", "docs"}) {
        setLinkTime(drive / name, 1994, 5, 26, 10, 0);
    }
    DosMachine machine({{'C', drive.string()}}, {}, drive.string());
    machine.setScreenOutput([this](std::string_view text) { screen.append(text); });
    // Links show what they lead to; one that leads nowhere or out of the drive is a
    // file of 0 bytes with its own time.
    EXPECT_EQ(entryLines(dir(machine, "DIR /ON")),
              (std::vector<std::string>{
                  "BUDGET~1 DOC         1,234 05-31-94   6:22p",
                  "DOCS         <DIR>         05-31-94   6:22p",
                  "FIVE     TXT             5 05-31-94   6:22p",
                  "NOWHERE                  0 05-26-94  10:00a",
                  "OLDSTU~1     <DIR>         05-31-94   6:22p",
                  "OUTSIDE                  0 05-26-94  10:00a",
                  "README   TXT             5 05-31-94   6:22p",
              }));
    // A link to a directory passes /AD like a directory. A bare listing has no header or summary,
    // so the whole output is compared.
    EXPECT_EQ(dir(machine, "DIR /AD /B /ON"), "DOCS\r\nOLDSTU~1\r\n");
}

// A file that grows leaves its directory's time as it was, so the listing kept
// from before stays; its size does not.
TEST_F(EntriesWithoutTypes, EachListingReadsSizesAgain) {
    const fs::path drive = fileSystem.path("drive");
    writeBytes(drive / "grows.txt", 5);
    // Has to follow the making of the file, since a new entry changes the directory's time.
    test::setLocalTime(drive, 2001, 1, 1, 12, 0);
    DosMachine machine({{'C', drive.string()}}, {}, drive.string());
    machine.setScreenOutput([this](std::string_view text) { screen.append(text); });
    ASSERT_EQ(entryLines(dir(machine, "DIR /A-D")).size(), 1U);
    // The first 26 columns are name, extension and size; the date and time after them change with
    // the write and are left out.
    EXPECT_EQ(entryLines(dir(machine, "DIR /A-D")).front().substr(0, 26),
              "GROWS    TXT             5");
    writeBytes(drive / "grows.txt", 1000);
    EXPECT_EQ(entryLines(dir(machine, "DIR /A-D")).front().substr(0, 26),
              "GROWS    TXT         1,005");
}

}  // namespace
}  // namespace fileopen
