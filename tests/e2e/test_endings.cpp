// Ways the program's terminal or its files can fail it: a file-size limit, a
// terminal that cannot show the dialog, a terminal that goes away.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "e2e/tmuxsession.h"
#include "support/fixturetree.h"

namespace fileopen::test {
namespace {

namespace fs = std::filesystem;

std::string fileopenOver(const FixtureTree& tree, const std::string& settings = "") {
    const std::string root = tree.path("c").string();
    return "env DOSDRIVES=C=" + root + " TEMP=" + root + "/TMP LANG=C.UTF-8 " + settings + " " +
           FILEOPEN_BINARY;
}

TEST(Endings, AFileSizeLimitShortensTheListingsAndTheDialogGoesOn) {
    FixtureTree tree;
    tree.makeDirectory("c/TMP");
    for (int i = 0; i < 200; ++i) {
        tree.writeFile("c/file" + std::to_string(i) + ".txt", "x");
    }
    const std::string root = tree.path("c").string();
    // Each listing line is 40 bytes: 4 KiB hold about a hundred of them.
    TmuxSession session("cd '" + root + "'; ulimit -f 4; " + fileopenOver(tree) +
                        "; echo \"status=$?\"; exec sleep 600");
    ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    session.sendKeys("Escape");
    ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
    EXPECT_TRUE(fs::is_empty(tree.path("c/TMP"))) << "scratch directory removed";
    EXPECT_TRUE(tree.exists("c/file199.txt"));
}

TEST(Endings, ATerminalThatCannotPlaceTheCursorIsRefused) {
    FixtureTree tree;
    tree.makeDirectory("c/TMP");
    TmuxSession session(fileopenOver(tree, "TERM=dumb") +
                        " 2>&1; echo \"status=$?\"; exec sleep 600");
    ASSERT_TRUE(session.waitFor("status=2")) << session.capture();
    EXPECT_NE(session.capture().find("cannot place the cursor"), std::string::npos)
        << session.capture();
    EXPECT_TRUE(fs::is_empty(tree.path("c/TMP")));
}

TEST(Endings, ALostTerminalEndsTheProgramAsAHangUpDoes) {
    FixtureTree tree;
    tree.makeDirectory("c/TMP");
    const std::string root = tree.path("c").string();
    // The shell outlives its terminal to write down the program's status.
    TmuxSession session("trap '' HUP; " + fileopenOver(tree) + "; echo $? > '" + root +
                        "/status'; exec sleep 600");
    ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    session.hangUp();
    for (int i = 0; i < 250 && tree.readFile("c/status").empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(tree.readFile("c/status"), "129\n");
    EXPECT_TRUE(fs::is_empty(tree.path("c/TMP"))) << "scratch directory removed";
}

TEST(Endings, WithoutTempOnADriveTheRootOfCHoldsTheScratchDirectory) {
    // The man page's example: drives for a data tree and a stick, no TEMP, TMP or
    // TMPDIR, and the host's /tmp on none of the drives.
    FixtureTree tree;
    tree.writeFile("c/report.txt");
    tree.makeDirectory("e");
    const std::string script =
        "env -u TEMP -u TMP -u TMPDIR DOSDRIVES='C=" + tree.path("c").string() +
        ";E=" + tree.path("e").string() + "' LANG=C.UTF-8 " + FILEOPEN_BINARY + " --host-path > '" +
        tree.path("out").string() + "'; echo \"status=$?\"; exec sleep 600";
    TmuxSession session(script);
    ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    EXPECT_NE(session.capture().find("REPORT  .TXT"), std::string::npos) << session.capture();
    session.sendKeys("Tab");
    session.sendKeys("Enter");
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
    EXPECT_EQ(tree.readFile("out"), tree.path("c/report.txt").string() + "\n");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(tree.path("c"))) {
        ++entries;
    }
    EXPECT_EQ(entries, 1U) << "the scratch directory is gone from C:\\";
}

TEST(Endings, ATempDirectoryOnNoDriveIsNamedWithTheReason) {
    FixtureTree tree;
    tree.makeDirectory("c");
    tree.makeDirectory("elsewhere");
    const std::string elsewhere = tree.path("elsewhere").string();
    TmuxSession session("DOSDRIVES='C=" + tree.path("c").string() + "' TEMP='" + elsewhere +
                        "' LANG=C.UTF-8 " + FILEOPEN_BINARY + " 2> '" + tree.path("err").string() +
                        "'; echo \"status=$?\"; exec sleep 600");
    ASSERT_TRUE(session.waitFor("status=1")) << session.capture();
    EXPECT_EQ(tree.readFile("err"),
              "fileopen: cannot create a private scratch directory in TEMP=" + elsewhere +
                  ": it lies on none of the drives (set TEMP to a writable directory on one of "
                  "the drives, or add a drive for it to DOSDRIVES)\n");
    EXPECT_TRUE(fs::is_empty(tree.path("elsewhere")));
}

}  // namespace
}  // namespace fileopen::test
