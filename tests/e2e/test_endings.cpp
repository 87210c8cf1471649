// Ways the program's terminal, its files or its memory can fail it: a file-size
// limit, a terminal that cannot show the dialog, a terminal that goes away, an
// address-space limit too small for a listing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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
    TmuxSession session(fileopenOver(tree, "TERM=dumb") + " 2> '" + tree.path("err.txt").string() +
                        "'; echo \"status=$?\"; exec sleep 600");
    ASSERT_TRUE(session.waitFor("status=2")) << session.capture();
    EXPECT_NE(
        tree.readFile("err.txt").find("TERM=dumb names a terminal that cannot place the cursor"),
        std::string::npos)
        << tree.readFile("err.txt");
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

#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool addressSanitizer = true;
#else
constexpr bool addressSanitizer = false;
#endif
#else
constexpr bool addressSanitizer = false;
#endif

// 100,000 files whose names alone take 20 MB: more than the address-space limit
// below leaves for a listing, which the programs start well within.
void makeLargeDirectory(const fs::path& directory) {
    fs::create_directories(directory);
    const int parent = open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(parent, 0);
    const std::string stem(190, 'n');
    for (int i = 0; i < 100000; ++i) {
        const std::string name = stem + std::to_string(i) + ".txt";
        const int fd = openat(parent, name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0) << name;
        close(fd);
    }
    close(parent);
}

TEST(Endings, MemoryThatRunsOutIsOneReportAndStatusOneAndLeavesNothing) {
    if (addressSanitizer) {
        GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
    }
    FixtureTree tree;
    tree.makeDirectory("c/TMP");
    makeLargeDirectory(tree.path("c/BIG"));
    tree.makeDirectory("c/BIG/SUB");
    const std::string c = tree.path("c").string();
    // Standard output and error go beside the drive, so that C:\ holds no file.
    const std::string out = " > '" + tree.path("out").string() + "'";
    const std::string report = "Out of memory (error 7)";
    struct Case {
        std::string what;
        std::string directory;  // the working directory, relative to c/
        std::string command;
        std::string error;  // standard error
        bool reportOnScreen;
        bool enterIt = false;  // the dialog starts in C:\ and enters BIG at a key
    };
    const std::string fileopen = std::string(FILEOPEN_BINARY) + " ";
    const std::vector<Case> cases = {
        {"the dialog's listing, output redirected", "", fileopen + "BIG" + out,
         "fileopen: " + report + "\n", false},
        {"the dialog's listing, output on the terminal", "", fileopen + "BIG", "", true},
        {"entered in the dialog, output redirected", "", fileopen + out,
         "fileopen: " + report + "\n", false, true},
        {"entered in the dialog, output on the terminal", "", fileopen, "", true, true},
        {"a start directory in it", "", fileopen + "BIG/SUB" + out, "fileopen: " + report + "\n",
         false},
        {"a working directory in it", "BIG/SUB", fileopen + out, "fileopen: " + report + "\n",
         false},
        {"doscmd listing it", "", std::string(DOSCMD_BINARY) + " 'DIR C:\\BIG'" + out,
         report + "\n", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        std::ostringstream script;
        script << "cd '" << c << "/" << row.directory << "' && export DOSDRIVES='C=" << c
               << "' TEMP='" << c << "/TMP' LANG=C.UTF-8; prlimit --as=20000000 " << row.command
               << " 2> '" << tree.path("err").string() << "'; echo \"status=$?\"; exec sleep 600";
        TmuxSession session(script.str());
        if (row.enterIt) {
            // The empty file list is passed over: the directory list, BIG its first entry.
            ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
            session.sendKeys("Tab");
            session.sendKeys("Enter");
        }
        ASSERT_TRUE(session.waitFor("status=", std::chrono::seconds(30))) << session.capture();
        const std::string screen = session.capture();
        EXPECT_NE(screen.find("status=1"), std::string::npos) << screen;
        EXPECT_EQ(tree.readFile("err"), row.error);
        if (row.reportOnScreen) {
            // The report over what the dialog had drawn (at the start, nothing of
            // its frame yet), as the error trap leaves it.
            EXPECT_NE(screen.find(report), std::string::npos) << screen;
            EXPECT_EQ(screen.find("Datei öffnen") != std::string::npos, row.enterIt) << screen;
        } else {
            EXPECT_EQ(screen.substr(0, screen.find('\n')), "status=1")
                << "the terminal shows what it showed before";
        }
        EXPECT_TRUE(fs::is_empty(tree.path("c/TMP"))) << "the scratch directory is removed";
    }
}

}  // namespace
}  // namespace fileopen::test
