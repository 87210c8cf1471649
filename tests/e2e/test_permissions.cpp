// Permission faults, as an ordinary user sees them (the test drops root's rights).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "e2e/tmuxsession.h"
#include "support/fixturetree.h"

namespace fileopen::test {
namespace {

namespace fs = std::filesystem;

// Runs fileopen in a tmux session over a fixture whose directories have had permissions taken
// away, and checks what the user then sees. SetUp builds the tree with open modes. Each test then
// narrows one directory before it starts the session, because script() launches the program at
// once. The results come from the screen, the echoed exit status and, for the early failure, the
// captured standard error.
class Permissions : public ::testing::Test {
  protected:
    FixtureTree tree;

    void SetUp() override {
        // Root passes permission checks whatever the mode bits say, so without setpriv to shed
        // those rights the faults would not occur. The skip in SetUp also keeps the test body from
        // running.
        if (geteuid() == 0 && !fs::exists("/usr/bin/setpriv")) {
            GTEST_SKIP() << "running as root and setpriv is missing";
        }
        tree.makeDirectory("c/TMP");
        tree.makeDirectory("c/LOCKED/INNER");
        tree.makeDirectory("d");
        // When the test runs as root, uid 65534 owns none of these directories and needs the bits
        // for others to reach c and d through the root.
        fs::permissions(tree.root(), fs::perms::all);
        fs::permissions(tree.path("c"), fs::perms::all);
        // Shared, as /tmp is: anyone may make entries, only their owners remove them.
        fs::permissions(tree.path("c/TMP"), fs::perms::all | fs::perms::sticky_bit);
        fs::permissions(tree.path("d"), fs::perms::all);
    }

    // fileopen as an ordinary user, with C: and D: mounted from the fixture.
    std::string script() const {
        const std::string c = tree.path("c").string();
        // Only fileopen changes user: the surrounding shell keeps the test's identity for the cd
        // and for opening err.txt. For a test that is not root the prefix is empty.
        const std::string asUser =
            geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
        return "cd '" + c + "' && DOSDRIVES='C=" + c + ";D=" + tree.path("d").string() +
               "' TEMP='" + c + "/TMP' LANG=C.UTF-8 " + asUser + "'" + FILEOPEN_BINARY + "' 2>'" +
               tree.path("err.txt").string() + "'; echo \"status=$?\"; exec sleep 600";
    }
};

TEST_F(Permissions, AnUnreadableDirectoryLeavesTheDialogWhereItWas) {
    fs::permissions(tree.path("c/LOCKED"), fs::perms::none);
    TmuxSession session(script());
    ASSERT_TRUE(session.waitFor("LOCKED")) << session.capture();
    // The file list is empty: Tab goes to the directory list, where LOCKED is first.
    session.sendKeys("Tab");
    session.sendKeys("Enter");
    session.sendKeys("Down");
    ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    // The expected screen equals the one before the keys, so there is no new text to wait for; the
    // pause gives a wrong change time to appear.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string screen = session.capture();
    // The padding up to the frame is part of the match, so C:\LOCKED in that row would fail it.
    EXPECT_NE(screen.find("│ C:\\                                  │"), std::string::npos)
        << screen;
    EXPECT_NE(screen.find("│ LOCKED       │"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("INNER"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("denied"), std::string::npos) << "no message: " << screen;
    session.sendKeys("Escape");
    ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
}

TEST_F(Permissions, AnUnreadableDriveIsNotOffered) {
    fs::permissions(tree.path("d"), fs::perms::none);
    TmuxSession session(script());
    // Waiting for C: first ensures the drives are listed, so a missing D: is not just a screen
    // still being drawn.
    ASSERT_TRUE(session.waitFor("[-C-]")) << session.capture();
    EXPECT_EQ(session.capture().find("[-D-]"), std::string::npos) << session.capture();
    session.sendKeys("Escape");
    ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
}

TEST_F(Permissions, AReadOnlyTempDirectoryIsReportedBeforeTheDialog) {
    // This replaces the mode from SetUp with 0555: the directory can still be listed and entered,
    // and only writing to it fails.
    fs::permissions(tree.path("c/TMP"), fs::perms::owner_read | fs::perms::owner_exec |
                                            fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
    TmuxSession session(script());
    ASSERT_TRUE(session.waitFor("status=1")) << session.capture();
    const std::string message = tree.readFile("err.txt");
    // The variable, the directory as the user set it, and why.
    EXPECT_NE(message.find("TEMP=" + tree.path("c/TMP").string() + ": not writable"),
              std::string::npos)
        << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_EQ(session.capture().find("Datei"), std::string::npos) << "nothing was drawn";
    EXPECT_TRUE(fs::is_empty(tree.path("c/TMP")));
}

}  // namespace
}  // namespace fileopen::test
