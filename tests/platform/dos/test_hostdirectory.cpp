#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/directorycache.h"
#include "platform/dos/dosfixture.h"
#include "platform/dos/hostdirectory.h"
#include "support/fixturetree.h"

namespace fileopen {
namespace {

namespace fs = std::filesystem;
using test::FixtureTree;

struct EntryRow {
    std::string hostName;
    std::string dosName;
    bool isDirectory;
    bool hidden;
};

std::vector<EntryRow> rowsOf(const HostDirectory& directory) {
    std::vector<EntryRow> rows;
    for (const HostEntry& entry : directory.entries) {
        rows.push_back({std::string(directory.hostName(entry)), HostDirectory::dosName(entry),
                        entry.isDirectory(), directory.hidden(entry)});
    }
    return rows;
}

bool operator==(const EntryRow& a, const EntryRow& b) {
    return a.hostName == b.hostName && a.dosName == b.dosName && a.isDirectory == b.isDirectory &&
           a.hidden == b.hidden;
}

std::ostream& operator<<(std::ostream& out, const EntryRow& row) {
    return out << row.hostName << " -> " << row.dosName << (row.isDirectory ? " dir" : " file")
               << (row.hidden ? " hidden" : "");
}

class HostDirectoryTest : public testing::Test {
  protected:
    FixtureTree tree;
};

TEST_F(HostDirectoryTest, EntriesInHostByteOrderWithDosNamesAndFlags) {
    tree.writeFile("readme.txt", "hello");
    tree.writeFile("Makefile");
    tree.writeFile(".profile");
    tree.makeDirectory("My Documents");
    tree.makeDirectory(".cache");
    fs::create_directory_symlink("My Documents", tree.path("docs"));
    fs::create_symlink("nowhere", tree.path("dangling"));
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
    test::setLocalTime(tree.path("five.txt"), 1994, 5, 31, 6, 22);

    const DirectoryRead read = readHostDirectory(HostTree{tree.root().string()}, "");
    ASSERT_EQ(read.error, 0);
    const HostDirectory& directory = *read.directory;
    std::vector<std::uint32_t> all;
    for (std::uint32_t i = 0; i < directory.entries.size(); ++i) {
        all.push_back(i);
    }
    std::vector<EntryStatus> status;
    WorkerPool workers;
    ASSERT_EQ(readEntryStatus(HostTree{tree.root().string()}, "", directory, all, status, workers),
              0);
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
    EXPECT_EQ(statusOf("dangling").size, 0);
    EXPECT_FALSE(directory.findHostName("dangling")->isDirectory());
    EXPECT_EQ(statusOf("sub").size, 0);
}

TEST_F(HostDirectoryTest, MissingDirectoryIsPathNotFound) {
    EXPECT_EQ(readHostDirectory(HostTree{tree.path("nope").string()}, "").error, 76);
    tree.writeFile("file");
    EXPECT_EQ(readHostDirectory(HostTree{tree.path("file").string()}, "").error, 76);
    DirectoryCache cache;
    EXPECT_EQ(cache.get(HostTree{tree.path("nope").string()}, "").error, 76);
    EXPECT_EQ(cache.get(HostTree{tree.path("file").string()}, "").error, 76);
}

TEST_F(HostDirectoryTest, UnreadableDirectoryIsAccessDenied) {
    test::runAsOrdinaryUser(tree, [&] {
        tree.makeDirectory("locked");
        fs::permissions(tree.path("locked"), fs::perms::none);
        EXPECT_EQ(readHostDirectory(HostTree{tree.path("locked").string()}, "").error, 75);
    });
}

}  // namespace
}  // namespace fileopen
