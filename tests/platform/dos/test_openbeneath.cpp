// Host files opened beneath a drive's tree: links are followed while they stay
// inside it, and a path that leads out of it is refused.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos/openbeneath.h"
#include "support/fixturetree.h"
#include "support/timelimit.h"

namespace fileopen::test {
namespace {

namespace fs = std::filesystem;

// The drive's tree is "drive"; "outside" lies beside it.
class OpenBeneathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tree.writeFile("drive/docs/letter.txt", "inside");
        tree.writeFile("outside/secret.txt", "outside");
        fs::create_directory_symlink("docs", tree.path("drive/relative"));
        fs::create_directory_symlink(tree.path("drive/docs"), tree.path("drive/absolute"));
        fs::create_directory_symlink("../docs", tree.path("drive/docs/sideways"));
        fs::create_directory_symlink(tree.path("outside"), tree.path("drive/out"));
        fs::create_directory_symlink("../outside", tree.path("drive/up"));
        fs::create_directory_symlink("../../outside", tree.path("drive/docs/upup"));
        fs::create_symlink(tree.path("outside/secret.txt"), tree.path("drive/secret.txt"));
        fs::create_symlink("missing.txt", tree.path("drive/dangling.txt"));
        fs::create_symlink("loop", tree.path("drive/loop"));
        // ".." in a link's target is taken from where the part before it leads.
        tree.makeDirectory("drive/docs/sub");
        tree.writeFile("outside/deep/.keep");
        tree.writeFile("outside/docs/letter.txt", "outside");
        fs::create_directory_symlink("docs/sub", tree.path("drive/hop"));
        fs::create_directory_symlink(tree.path("outside/deep"), tree.path("drive/away"));
        fs::create_symlink(tree.path("drive").string() + "/hop/../letter.txt",
                           tree.path("drive/climb.txt"));
        fs::create_symlink(tree.path("drive").string() + "/away/../docs/letter.txt",
                           tree.path("drive/escape.txt"));
        fs::create_symlink(tree.path("drive").string() + "/../drive/docs/letter.txt",
                           tree.path("drive/above.txt"));
    }

    HostTree drive(bool followLinksOut = false) const {
        return {tree.path("drive").string(), followLinksOut};
    }

    // What a read through the tree gives: the file's contents, or the errno.
    static std::string contentsOf(const HostTree& at, const std::string& relative) {
        Opened file = openBeneath(at, relative, O_RDONLY);
        if (file.error != 0) {
            return "errno " + std::to_string(file.error);
        }
        char buffer[64];
        const ssize_t length = read(file.fd.get(), buffer, sizeof buffer);
        return std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(length, 0)));
    }

    // What 20,000 reads of `relative` through the drive found (the texts
    // "outside" and "inside") while another thread keeps exchanging the names
    // `original` and `swap` of the fixture.
    struct SwapReads {
        int outside = 0;
        int inside = 0;
    };

    SwapReads readsWhileSwapping(const std::string& original, const std::string& swap,
                                 const std::string& relative) const {
        const std::string from = tree.path(original).string();
        const std::string to = tree.path(swap).string();
        const auto exchange = [&] {
            return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE);
        };
        SwapReads reads;
        if (exchange() != 0) {
            ADD_FAILURE() << "the file system cannot exchange names";
            return reads;
        }
        std::atomic<bool> done{false};
        std::thread swapper([&] {
            while (!done) {
                exchange();
            }
        });
        const HostTree root = drive();
        for (int i = 0; i < 20000; ++i) {
            const std::string contents = contentsOf(root, relative);
            reads.outside += contents == "outside" ? 1 : 0;
            reads.inside += contents == "inside" ? 1 : 0;
        }
        done = true;
        swapper.join();
        return reads;
    }

    FixtureTree tree;
};

TEST_F(OpenBeneathTest, LinksAreFollowedWhileTheyStayInside) {
    struct Case {
        std::string relative;
        std::string contents;
    };
    const std::vector<Case> cases = {
        {"docs/letter.txt", "inside"},
        {"relative/letter.txt", "inside"},
        {"absolute/letter.txt", "inside"},
        {"docs/sideways/sideways/letter.txt", "inside"},
        {"docs/../docs/letter.txt", "inside"},
        // Past an absolute link the walk that checks each link goes on alone.
        {"absolute/sideways/letter.txt", "inside"},
        {"absolute/../docs/letter.txt", "inside"},
        {"absolute/upup/secret.txt", "errno " + std::to_string(EXDEV)},
        {"absolute/../../outside/secret.txt", "errno " + std::to_string(EXDEV)},
        {"absolute/../secret.txt", "errno " + std::to_string(EXDEV)},
        {"out/secret.txt", "errno " + std::to_string(EXDEV)},
        {"up/secret.txt", "errno " + std::to_string(EXDEV)},
        {"docs/upup/secret.txt", "errno " + std::to_string(EXDEV)},
        {"secret.txt", "errno " + std::to_string(EXDEV)},
        {"../outside/secret.txt", "errno " + std::to_string(EXDEV)},
        {"docs/../../outside/secret.txt", "errno " + std::to_string(EXDEV)},
        {"dangling.txt", "errno " + std::to_string(ENOENT)},
        {"loop", "errno " + std::to_string(ELOOP)},
        {"nothing.txt", "errno " + std::to_string(ENOENT)},
        {"climb.txt", "inside"},
        {"escape.txt", "errno " + std::to_string(EXDEV)},
        // Above the root on the way, whatever comes after.
        {"above.txt", "errno " + std::to_string(EXDEV)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(contentsOf(drive(), c.relative), c.contents) << c.relative;
    }
}

TEST_F(OpenBeneathTest, FollowingLinksOutIsASetting) {
    EXPECT_EQ(contentsOf(drive(true), "out/secret.txt"), "outside");
    EXPECT_EQ(contentsOf(drive(true), "secret.txt"), "outside");
    EXPECT_EQ(contentsOf(drive(true), "relative/letter.txt"), "inside");
}

TEST_F(OpenBeneathTest, WhereLinksEnd) {
    EXPECT_EQ(linkEnd(drive(), "relative"), LinkEnd::inside);
    EXPECT_EQ(linkEnd(drive(), "absolute"), LinkEnd::inside);
    EXPECT_EQ(linkEnd(drive(), "out"), LinkEnd::outside);
    EXPECT_EQ(linkEnd(drive(), "secret.txt"), LinkEnd::outside);
    EXPECT_EQ(linkEnd(drive(), "dangling.txt"), LinkEnd::nowhere);
    EXPECT_EQ(linkEnd(drive(), "loop"), LinkEnd::nowhere);
}

TEST_F(OpenBeneathTest, CreatingStaysInsideToo) {
    {
        Opened created = openBeneath(drive(), "relative/new.txt", O_WRONLY | O_CREAT, 0644);
        ASSERT_EQ(created.error, 0);
    }
    EXPECT_TRUE(tree.exists("drive/docs/new.txt"));
    // A dangling link inside the tree creates its target, as the host does.
    {
        Opened created = openBeneath(drive(), "dangling.txt", O_WRONLY | O_CREAT, 0644);
        ASSERT_EQ(created.error, 0);
    }
    EXPECT_TRUE(tree.exists("drive/missing.txt"));
    Opened outside = openBeneath(drive(), "out/planted.txt", O_WRONLY | O_CREAT, 0644);
    EXPECT_EQ(outside.error, EXDEV);
    EXPECT_FALSE(tree.exists("outside/planted.txt"));
    Opened truncated = openBeneath(drive(), "secret.txt", O_WRONLY | O_TRUNC);
    EXPECT_EQ(truncated.error, EXDEV);
    EXPECT_EQ(tree.readFile("outside/secret.txt"), "outside");
}

// Links that lead back to themselves end in ELOOP, also absolute ones that only the
// walk that checks each link follows.
TEST_F(OpenBeneathTest, LinksInACircleEndInsteadOfGoingRound) {
    const std::string drivePath = tree.path("drive").string();
    fs::create_symlink(drivePath + "/self", tree.path("drive/self"));
    fs::create_symlink(drivePath + "/pong", tree.path("drive/ping"));
    fs::create_symlink(drivePath + "/ping", tree.path("drive/pong"));
    fs::create_symlink("self", tree.path("drive/toself"));
    for (const char* relative : {"self", "ping", "toself", "self/below.txt"}) {
        SCOPED_TRACE(relative);
        const HostTree at = drive();
        EXPECT_EQ(resultWithin(5, [&] { return openBeneath(at, relative, O_RDONLY).error; }),
                  ELOOP);
    }
}

// The last component is opened without following a link: a file swapped for a
// link that leads out, between the walk's look at it and the open, is refused.
TEST_F(OpenBeneathTest, AFileSwappedForALinkOutIsNeverReadOutside) {
    tree.writeFile("drive/docs/victim.txt", "inside");
    fs::create_symlink(tree.path("outside/secret.txt"), tree.path("drive/docs/swap"));
    // Through an absolute link, so that the walk that checks each link opens it.
    const SwapReads reads =
        readsWhileSwapping("drive/docs/victim.txt", "drive/docs/swap", "absolute/victim.txt");
    EXPECT_EQ(reads.outside, 0);
    EXPECT_GT(reads.inside, 0);
}

// A directory on the way is entered without following a link either: one swapped
// for a link that leads out, between the walk's look at it and its opening, is
// refused, never walked into.
TEST_F(OpenBeneathTest, ADirectorySwappedForALinkOutIsNeverWalkedInto) {
    tree.writeFile("drive/docs/way/secret.txt", "inside");
    fs::create_directory_symlink(tree.path("outside"), tree.path("drive/docs/swap"));
    // Through an absolute link, so that the walk that checks each link opens it.
    const SwapReads reads =
        readsWhileSwapping("drive/docs/way", "drive/docs/swap", "absolute/way/secret.txt");
    EXPECT_EQ(reads.outside, 0);
    EXPECT_GT(reads.inside, 0);
}

// The kernel's resolution refuses a ".." for a moment (EAGAIN) whenever a
// directory is renamed anywhere on the host; a link that climbs with ".." inside
// the tree opens all the same while other programs rename their directories.
TEST_F(OpenBeneathTest, ALinkThatClimbsOpensWhileDirectoriesAreRenamedElsewhere) {
    std::atomic<bool> done{false};
    std::vector<std::thread> renamers;
    for (int i = 0; i < 2; ++i) {
        const std::string from = tree.makeDirectory("outside/r" + std::to_string(i)).string();
        const std::string to = from + "-renamed";
        renamers.emplace_back([&done, from, to] {
            while (!done) {
                std::rename(from.c_str(), to.c_str());
                std::rename(to.c_str(), from.c_str());
            }
        });
    }
    int failures = 0;
    std::string lastFailure;
    for (int i = 0; i < 20000; ++i) {
        const std::string contents = contentsOf(drive(), "docs/sideways/letter.txt");
        if (contents != "inside") {
            ++failures;
            lastFailure = contents;
        }
    }
    done = true;
    for (std::thread& renamer : renamers) {
        renamer.join();
    }
    EXPECT_EQ(failures, 0) << lastFailure;
}

}  // namespace
}  // namespace fileopen::test
