// fileopen --host-path: a chosen file whose host name holds an escape sequence
// (on a terminal the control bytes are shown as "?" and reach the terminal as
// nothing else; redirected output keeps the host path's bytes), a new file's
// host path, and a choice that names no host file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/tmuxsession.h"
#include "support/fixturetree.h"

namespace fileopen::test {
namespace {

// The chosen file's host name as it reaches a terminal, and a file.
struct Row {
    const char* what;
    bool redirected;
    std::string expected;  // relative to the fixture's c/
};
const Row rows[] = {
    {"on the terminal", false, "x?[31my?]0;title?.txt"},
    {"redirected into a file", true, "x\x1b[31my\x1b]0;title\x07.txt"},
};

TEST(HostPathOutput, ControlBytesOfAHostNameReachTheTerminalOnlyAsQuestionMarks) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FixtureTree tree;
        tree.makeDirectory("c/TMP");
        tree.writeFile("c/x\x1b[31my\x1b]0;title\x07.txt", "chosen");
        const std::string c = tree.path("c").string();
        const std::string output = tree.path("output").string();
        std::string script = "cd '" + c;
        script.append("' && DOSDRIVES='C=").append(c).append("' TEMP='").append(c);
        script.append("/TMP' LANG=C.UTF-8 '").append(FILEOPEN_BINARY).append("' --host-path");
        if (row.redirected) {
            script.append(" > '").append(output).append("'");
        }
        script.append("; echo \"status=$?\"; exec sleep 600");
        TmuxSession session(script);
        ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
        // The file pane holds the one file: take it into the field and accept it.
        session.sendKeys("Tab");
        session.sendKeys("Enter");
        session.sendKeys("Enter");
        ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
        const std::string expected = c + "/" + row.expected;
        if (row.redirected) {
            EXPECT_EQ(tree.readFile("output"), expected + "\n");
        } else {
            const std::string screen = session.capture();
            EXPECT_EQ(screen.substr(0, screen.find('\n')), expected);
            // The colour sequence of the name, had it gone through, would colour
            // the status line.
            const std::string coloured = session.capture(true);
            EXPECT_EQ(coloured.find("\x1b[31m"), std::string::npos) << coloured;
        }
    }
}

TEST(HostPathOutput, DoscmdShowsControlBytesOnATerminalAndKeepsThemInAFile) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FixtureTree tree;
        tree.writeFile("c/x\x1b[31my\x1b]0;title\x07.txt", "chosen");
        const std::string c = tree.path("c").string();
        std::string script = "DOSDRIVES='C=" + c + "' LANG=C.UTF-8 '" + DOSCMD_BINARY +
                             "' --host 'C:\\X__31M~1.TXT'";
        if (row.redirected) {
            script += " > '" + tree.path("output").string() + "'";
        }
        script += "; echo \"status=$?\"; exec sleep 600";
        TmuxSession session(script);
        ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
        const std::string expected = c + "/" + row.expected;
        if (row.redirected) {
            EXPECT_EQ(tree.readFile("output"), expected + "\n");
        } else {
            const std::string screen = session.capture();
            EXPECT_EQ(screen.substr(0, screen.find('\n')), expected);
            EXPECT_EQ(session.capture(true).find("\x1b[31m"), std::string::npos);
        }
    }
}

// fileopen --host-path over a fixture, C: its c/ and TEMP c/TMP, with its
// standard output and standard error in files beside it.
class HostPathChoice : public ::testing::Test {
  protected:
    FixtureTree tree;

    void SetUp() override {
        tree.makeDirectory("c/TMP");
        tree.writeFile("c/My Projects/PLAN.TXT", "p");
        tree.writeFile("outside.txt", "not on the drive");
    }

    std::string script(const std::string& arguments, const std::string& after = "") const {
        const std::string c = tree.path("c").string();
        return "cd '" + c + "' && export DOSDRIVES='C=" + c + "' TEMP='" + c +
               "/TMP' LANG=C.UTF-8; '" + FILEOPEN_BINARY + "' --host-path " + arguments + " > '" +
               tree.path("out").string() + "' 2> '" + tree.path("err").string() +
               "'; echo \"status=$?\"; " + after + "exec sleep 600";
    }
};

TEST_F(HostPathChoice, ANewFileIsGivenTheHostPathTheDosMachineCreatesItUnder) {
    struct Case {
        std::string what;
        std::string arguments;
        std::string dosPath;   // the new file's, as the DOS machine then creates it
        std::string expected;  // relative to the fixture
    };
    const std::vector<Case> cases = {
        {"at the root", "", "C:\\NEW.TXT", "c/NEW.TXT"},
        {"in a directory with a long name", "'My Projects'", "C:\\MYPROJ~1\\NEW.TXT",
         "c/My Projects/NEW.TXT"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // After the dialog the DOS machine makes the file: the printed path names it.
        TmuxSession session(script(
            row.arguments,
            "'" + std::string(DOSCMD_BINARY) + "' 'DIR /B > " + row.dosPath + "'; echo made; "));
        ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
        session.sendKeys("BSpace BSpace BSpace");
        session.sendKeys("new.txt", true);
        session.sendKeys("Enter");
        ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
        ASSERT_TRUE(session.waitFor("made")) << session.capture();  // doscmd has run
        EXPECT_EQ(tree.readFile("out"), tree.path(row.expected).string() + "\n");
        EXPECT_EQ(tree.readFile("err"), "");
        EXPECT_TRUE(tree.exists(row.expected)) << "the DOS machine created another file";
        std::filesystem::remove(tree.path(row.expected));
    }
}

TEST_F(HostPathChoice, AChoiceThatNamesNoHostFileIsStatusOneAndOneLineNamingIt) {
    std::filesystem::create_symlink(tree.path("outside.txt"), tree.path("c/out.txt"));
    struct Case {
        std::string what;
        std::string arguments;
        std::vector<std::string> keys;
        bool literal;
        std::string dosPath;
    };
    const std::vector<Case> cases = {
        {"OK at once on the mask", "", {"BTab BTab", "Enter"}, false, "C:\\*.*"},
        {"a device as the mask", "-m CON", {"Enter"}, false, "C:\\CON"},
        {"a device name typed", "", {"BSpace BSpace BSpace", "nul", "Enter"}, true, "C:\\NUL"},
        {"a link out of the drive", "", {"Tab", "Enter", "Enter"}, false, "C:\\OUT.TXT"},
        {"with -0 too", "-0", {"BTab BTab", "Enter"}, false, "C:\\*.*"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        TmuxSession session(script("--cancel-status=3 " + row.arguments));
        ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
        for (std::size_t i = 0; i < row.keys.size(); ++i) {
            // The typed text is the one key between the erasing and Enter.
            session.sendKeys(row.keys[i], row.literal && i == 1);
        }
        ASSERT_TRUE(session.waitFor("status=")) << session.capture();
        EXPECT_NE(session.capture().find("status=1"), std::string::npos) << session.capture();
        EXPECT_EQ(tree.readFile("out"), "");
        EXPECT_EQ(tree.readFile("err"), "fileopen: " + row.dosPath +
                                            " names no host file (a mask, a device, a link out "
                                            "of its drive, or not a valid DOS name)\n");
    }
}

}  // namespace
}  // namespace fileopen::test
