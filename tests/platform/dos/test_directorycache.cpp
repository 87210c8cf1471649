// Listings kept per host directory: reused only while nothing can have changed
// unseen, on file systems that keep nanoseconds and on those that keep whole
// seconds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/dos/directorycache.h"
#include "platform/dos/dosfixture.h"
#include "support/fixturetree.h"
#include "support/imagefs.h"

namespace fileopen {
namespace {

namespace fs = std::filesystem;
using test::FixtureTree;

void pinModificationTime(const fs::path& path, const timespec& time) {
    const timespec times[2] = {time, time};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

timespec realTimeNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

class DirectoryCacheTest : public testing::Test {
  protected:
    FixtureTree tree;
};

TEST_F(DirectoryCacheTest, ReusesAnUnchangedListing) {
    tree.writeFile("a.txt");
    // A directory whose last change lies in the past.
    test::setLocalTime(tree.root(), 2001, 1, 1, 12, 0);
    DirectoryCache cache;
    const DirectoryRead first = cache.get(HostTree{tree.root().string()}, "");
    const DirectoryRead second = cache.get(HostTree{tree.root().string()}, "");
    ASSERT_EQ(first.error, 0);
    EXPECT_EQ(first.directory, second.directory);
}

TEST_F(DirectoryCacheTest, SeesEveryChangeEvenWithinTheSameClockTick) {
    DirectoryCache cache;
    const std::string root = tree.root().string();
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(cache.get(HostTree{root}, "").error, 0);
        const std::string name = "file" + std::to_string(i);
        tree.writeFile(name);
        const DirectoryRead read = cache.get(HostTree{root}, "");
        ASSERT_EQ(read.error, 0);
        EXPECT_NE(read.directory->findHostName(name), nullptr) << name;
    }
}

TEST_F(DirectoryCacheTest, SeesADirectoryReplacedUnderTheSamePath) {
    tree.makeDirectory("x");
    tree.writeFile("x/old.txt");
    test::setLocalTime(tree.path("x"), 2001, 1, 1, 12, 0);
    DirectoryCache cache;
    ASSERT_NE(cache.get(HostTree{tree.path("x").string()}, "").directory->findHostName("old.txt"),
              nullptr);
    fs::rename(tree.path("x"), tree.path("y"));
    tree.makeDirectory("x");
    tree.writeFile("x/new.txt");
    test::setLocalTime(tree.path("x"), 2001, 1, 1, 12, 0);
    const DirectoryRead read = cache.get(HostTree{tree.path("x").string()}, "");
    ASSERT_EQ(read.error, 0);
    EXPECT_NE(read.directory->findHostName("new.txt"), nullptr);
    EXPECT_EQ(read.directory->findHostName("old.txt"), nullptr);
}

// A change that leaves the directory's time as it was, as a change within the
// same timestamp step does: a listing taken within that step of the directory's
// last change is read again.
TEST_F(DirectoryCacheTest, ReadsAgainWhileAChangeCouldLeaveTheTimeAsItWas) {
    struct Case {
        const char* what;
        timespec modified;
    };
    const timespec now = realTimeNow();
    const std::vector<Case> cases = {
        // Whole seconds: the file system may keep no more (FAT keeps two).
        {"whole seconds, changed a second ago", {now.tv_sec - 1, 0}},
        // Nanoseconds, but within the host's clock tick.
        {"nanoseconds, changed just now", now},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path directory = tree.makeDirectory(c.what);
        tree.writeFile(std::string(c.what) + "/first");
        pinModificationTime(directory, c.modified);
        DirectoryCache cache;
        ASSERT_NE(cache.get(HostTree{directory.string()}, "").directory->findHostName("first"),
                  nullptr);
        tree.writeFile(std::string(c.what) + "/second");
        pinModificationTime(directory, c.modified);
        const DirectoryRead read = cache.get(HostTree{directory.string()}, "");
        ASSERT_EQ(read.error, 0);
        EXPECT_NE(read.directory->findHostName("second"), nullptr);
    }
}

// File systems that keep nanoseconds stamp changes with the host's clock, which
// moves a tick at a time: two changes within one tick have the same time, however
// fine the fraction shown. A listing taken within a tick of the last change is
// read again.
TEST_F(DirectoryCacheTest, ReadsAgainWithinAClockTickOfTheLastChange) {
    const auto coarseNow = [] {
        timespec now{};
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        return now;
    };
    // Tries until both listings fall within one tick of the clock.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = "try" + std::to_string(attempt);
        const fs::path directory = tree.makeDirectory(name);
        tree.writeFile(name + "/first");
        const timespec before = coarseNow();
        // A microsecond before the clock's time now, in a fraction that shows nanoseconds.
        timespec changed = before;
        changed.tv_nsec -= 1001;
        if (changed.tv_nsec < 0) {
            changed.tv_nsec += 1000000000;
            --changed.tv_sec;
        }
        pinModificationTime(directory, changed);
        DirectoryCache cache;
        ASSERT_EQ(cache.get(HostTree{directory.string()}, "").error, 0);
        tree.writeFile(name + "/second");
        pinModificationTime(directory, changed);
        const DirectoryRead read = cache.get(HostTree{directory.string()}, "");
        const timespec after = coarseNow();
        if (after.tv_sec != before.tv_sec || after.tv_nsec != before.tv_nsec) {
            continue;  // the clock moved on meanwhile: the first listing may be kept
        }
        ASSERT_EQ(read.error, 0);
        EXPECT_NE(read.directory->findHostName("second"), nullptr);
        return;
    }
    GTEST_SKIP() << "the clock moved on during every try";
}

// Where the file system shows that it keeps fractions of a second, a directory
// changed a second ago has a listing that stays.
TEST_F(DirectoryCacheTest, KeepsAListingWhereTheFileSystemShowsFinerTimes) {
    tree.writeFile("a.txt");
    const timespec now = realTimeNow();
    pinModificationTime(tree.root(), {now.tv_sec - 1, 123456789});
    DirectoryCache cache;
    const DirectoryRead first = cache.get(HostTree{tree.root().string()}, "");
    const DirectoryRead second = cache.get(HostTree{tree.root().string()}, "");
    ASSERT_EQ(first.error, 0);
    EXPECT_EQ(first.directory, second.directory);
}

std::string dosNameIn(const DirectoryRead& read, const std::string& hostName) {
    const HostEntry* entry = read.directory->findHostName(hostName);
    return entry != nullptr ? HostDirectory::dosName(*entry) : "(none)";
}

// With no room for listings of directories not on screen, a directory left is let
// go of at once; read again after it changed, it keeps the names it gave.
TEST_F(DirectoryCacheTest, ADirectoryLetGoKeepsTheNamesItGave) {
    tree.makeDirectory("a");
    tree.makeDirectory("b");
    tree.writeFile("a/long name one.txt");
    tree.writeFile("a/long name two.txt");
    const HostTree drive{tree.root().string()};
    DirectoryCache cache(0);
    std::weak_ptr<HostDirectory> first;
    {
        const DirectoryRead read = cache.get(drive, "a");
        ASSERT_EQ(read.error, 0);
        EXPECT_EQ(dosNameIn(read, "long name one.txt"), "LONGNA~1.TXT");
        EXPECT_EQ(dosNameIn(read, "long name two.txt"), "LONGNA~2.TXT");
        first = read.directory;
    }
    ASSERT_EQ(cache.get(drive, "b").error, 0);
    EXPECT_TRUE(first.expired());
    // Read afresh, these would be LONGNA~1.TXT and LONGNA~2.TXT.
    fs::remove(tree.path("a/long name one.txt"));
    tree.writeFile("a/long name zzz.txt");
    {
        const DirectoryRead read = cache.get(drive, "a");
        ASSERT_EQ(read.error, 0);
        EXPECT_EQ(dosNameIn(read, "long name two.txt"), "LONGNA~2.TXT");
        EXPECT_EQ(dosNameIn(read, "long name zzz.txt"), "LONGNA~3.TXT");
    }
    ASSERT_EQ(cache.get(drive, "b").error, 0);
    tree.writeFile("a/long name one.txt");
    const DirectoryRead back = cache.get(drive, "a");
    EXPECT_EQ(dosNameIn(back, "long name one.txt"), "LONGNA~1.TXT");
    EXPECT_EQ(dosNameIn(back, "long name two.txt"), "LONGNA~2.TXT");
    EXPECT_EQ(dosNameIn(back, "long name zzz.txt"), "LONGNA~3.TXT");
}

// Listings stay whole for the directories on screen and, up to the bound, for
// the most recently used others.
TEST_F(DirectoryCacheTest, KeepsWholeTheListingsOnScreenAndTheRecentOnesUpToTheBound) {
    struct Case {
        const char* what;
        std::size_t wholeBytes;
        std::vector<std::string> onScreen;
        std::vector<bool> whole;  // of a, b, c after getting them in turn
    };
    const std::vector<Case> cases = {
        {"no room: only the one got last", 0, {}, {false, false, true}},
        {"no room: and those on screen", 0, {"a"}, {true, false, true}},
        {"room for one more", std::size_t{3} * 4096, {}, {false, true, true}},
        {"room for all", DirectoryCache::defaultWholeBytes, {}, {true, true, true}},
    };
    for (const char* name : {"a", "b", "c"}) {
        tree.makeDirectory(name);
        tree.writeFile(std::string(name) + "/file.txt");
    }
    const HostTree drive{tree.root().string()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DirectoryCache cache(c.wholeBytes);
        std::vector<std::pair<HostTree, std::string>> places;
        for (const std::string& place : c.onScreen) {
            places.emplace_back(drive, place);
        }
        cache.keepWhole(places);
        std::vector<std::weak_ptr<HostDirectory>> listings;
        for (const char* name : {"a", "b", "c"}) {
            listings.emplace_back(cache.get(drive, name).directory);
        }
        std::vector<bool> whole;
        whole.reserve(listings.size());
        for (const std::weak_ptr<HostDirectory>& listing : listings) {
            whole.push_back(!listing.expired());
        }
        EXPECT_EQ(whole, c.whole);
    }
}

}  // namespace
}  // namespace fileopen

namespace fileopen::test {
namespace {

// DIR on a file system that keeps whole seconds, as a user meets it on a USB stick:
// a file made in the same second as the one before it is listed at once, and
// stays listed.
class WholeSecondTimestamps : public testing::Test {
  protected:
    void SetUp() override {
        if (!fileSystem.failure().empty()) {
            if (imageFileSystemRequired()) {
                FAIL() << fileSystem.failure();
            }
            GTEST_SKIP() << fileSystem.failure();
        }
        fs::create_directory(fileSystem.path("drive"));
    }

    ImageFileSystem fileSystem{ImageKind::wholeSeconds};
};

// Waits for the start of the next second, so that what follows fits in one (and a
// little more, as the file system's clock may lag the real time by a tick).
void waitForTheNextSecond() {
    const timespec now = realTimeNow();
    std::this_thread::sleep_for(std::chrono::nanoseconds(1000000000 - now.tv_nsec) +
                                std::chrono::milliseconds(20));
}

time_t modifiedSecond(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mtim.tv_sec;
}

TEST_F(WholeSecondTimestamps, AFileMadeInTheSameSecondIsListed) {
    const fs::path drive = fileSystem.path("drive");
    DosServices m({{'C', drive.string()}}, {}, drive.string());
    m.errorTrap.on = true;
    std::string screen;
    m.setScreenOutput([&screen](std::string_view text) { screen.append(text); });
    const auto dir = [&](const std::string& where) {
        screen.clear();
        m.runCommand("DIR " + where + " /B /ON");
        return screen;
    };
    // Each try in its own directory, until one fits in a second.
    bool sameSecond = false;
    for (int attempt = 0; attempt < 3 && !sameSecond; ++attempt) {
        const std::string name = "try" + std::to_string(attempt);
        fs::create_directory(drive / name);
        waitForTheNextSecond();
        std::ofstream(drive / name / "a.txt").close();
        const time_t first = modifiedSecond(drive / name);
        EXPECT_EQ(dir(name), "A.TXT\r\n");
        std::ofstream(drive / name / "b.txt").close();
        sameSecond = modifiedSecond(drive / name) == first;
        EXPECT_EQ(dir(name), "A.TXT\r\nB.TXT\r\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        EXPECT_EQ(dir(name), "A.TXT\r\nB.TXT\r\n");
    }
    EXPECT_TRUE(sameSecond) << "no try made both files within one second";
}

}  // namespace
}  // namespace fileopen::test
