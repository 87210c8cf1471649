// Host files opened beneath a drive's tree: links are followed while they stay
// inside it, and a path that leads out of it is refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/openbeneath.h"
#include "support/fixturetree.h"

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
    std::string contentsOf(const HostTree& at, const std::string& relative) const {
        Opened file = openBeneath(at, relative, O_RDONLY);
        if (file.error != 0) {
            return "errno " + std::to_string(file.error);
        }
        char buffer[64];
        const ssize_t length = read(file.fd.get(), buffer, sizeof buffer);
        return std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(length, 0)));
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

}  // namespace
}  // namespace fileopen::test
