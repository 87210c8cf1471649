// The built fileopen program in a real terminal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/tmuxsession.h"
#include "support/fixturetree.h"

namespace fileopen::test {
namespace {

namespace fs = std::filesystem;

// Drives the built program through whole runs, from start to exit status, over a small tree that
// serves as drive C:. Most tests wait for text of the dialog before sending keys, then wait for
// the "status=" line that script() echoes before reading the screen or the output file. The last
// two need no dialog and run the program through std::system with its streams redirected.
class FileopenProgram : public ::testing::Test {
  protected:
    FixtureTree tree;

    void SetUp() override {
        tree.makeDirectory("c/TMP");
        tree.writeFile("c/NOTES.TXT", "notes");
        tree.writeFile("c/SUB/REPORT.TXT", "report");
    }

    // A script running fileopen in the fixture with C: as its root.
    std::string script(const std::string& redirection = "") const {
        const std::string c = tree.path("c").string();
        return "cd '" + c + "' && DOSDRIVES='C=" + c + "' TEMP='" + c + "/TMP' LANG=C.UTF-8 '" +
               FILEOPEN_BINARY + "' " + redirection + "; echo \"status=$?\"; exec sleep 600";
    }

    // Returns at the first entry, so it relies on c/TMP being empty before the program starts and
    // on the dialog being up when a test wants the live directory.
    std::string scratchDirectory() const {
        for (const auto& entry : fs::directory_iterator(tree.path("c/TMP"))) {
            return entry.path().string();
        }
        return "";
    }
};

TEST_F(FileopenProgram, TypedNameIsPrintedOnTheFirstLine) {
    TmuxSession session(script());
    ASSERT_TRUE(session.waitFor("Datei öffnen")) << session.capture();
    session.sendKeys("BSpace BSpace BSpace");
    session.sendKeys("notes.txt", true);
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
    const std::string screen = session.capture();
    // The choice must be the very first line and the status the second, so no remains of the
    // dialog may stand above or between them.
    EXPECT_EQ(screen.substr(0, screen.find('\n')), "C:\\NOTES.TXT");
    EXPECT_EQ(screen.substr(screen.find('\n') + 1, 8), "status=0");
    EXPECT_FALSE(fs::exists(scratchDirectory())) << "scratch directory left behind";
}

TEST_F(FileopenProgram, ChoiceGoesToRedirectedOutput) {
    TmuxSession session(script("> '" + tree.path("choice.txt").string() + "'"));
    ASSERT_TRUE(session.waitFor("Verzeichnisse:")) << session.capture();
    // Name field, file list, directory list: SUB is the first directory.
    session.sendKeys("Tab Tab");
    session.sendKeys("Enter");
    // The new path on the screen shows that the directory change is complete; keys sent earlier
    // could act on the old listing. Focus is still on the directory list, so one BTab reaches the
    // files.
    ASSERT_TRUE(session.waitFor("C:\\SUB")) << session.capture();
    // Back to the file list, take REPORT.TXT, accept it in the field.
    session.sendKeys("BTab");
    session.sendKeys("Enter");
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
    EXPECT_EQ(tree.readFile("choice.txt"), "C:\\SUB\\REPORT.TXT\n");
}

TEST_F(FileopenProgram, EscPrintsAnEmptyLine) {
    TmuxSession session(script("> '" + tree.path("choice.txt").string() + "'"));
    ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    session.sendKeys("Escape");
    ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
    // Cancelling also ends with status 0, so a caller recognises it by the empty line and not by
    // the status.
    EXPECT_EQ(tree.readFile("choice.txt"), "\n");
}

TEST_F(FileopenProgram, FatalFailureShowsTheReportAndExitsWithOne) {
    TmuxSession session(script());
    ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    // Takes the scratch directory away under the running dialog. The changed pattern entered next
    // then ends in error 52, which must reach the screen and give status 1.
    fs::remove_all(scratchDirectory());
    session.sendKeys("BSpace");
    session.sendKeys("?", true);
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("status=1")) << session.capture();
    EXPECT_NE(session.capture().find("Bad file name or number (error 52)"), std::string::npos)
        << session.capture();
}

TEST_F(FileopenProgram, WithoutATerminalItSaysSoAndExitsWithTwo) {
    const std::string err = tree.path("err.txt").string();
    // setsid removes the controlling terminal and the redirections cover all three standard
    // streams, so the program has no terminal to find by either route.
    const std::string command = "cd '" + tree.path("c").string() + "' && TEMP='" +
                                tree.path("c/TMP").string() + "' setsid '" + FILEOPEN_BINARY +
                                "' </dev/null >/dev/null 2>'" + err + "'";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, and the exit code in it is meaningful only after a normal
    // exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const std::string message = tree.readFile("err.txt");
    // Exactly one newline means the refusal is a single line.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_NE(message.find("terminal"), std::string::npos) << message;
}

TEST_F(FileopenProgram, BadDriveTableIsAUsageError) {
    const std::string command = "DOSDRIVES='C=relative' '" + std::string(FILEOPEN_BINARY) +
                                "' </dev/null >/dev/null 2>'" + tree.path("err.txt").string() + "'";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
    // Status 2 also stands for a missing terminal, so the quoted table entry is what ties this
    // failure to DOSDRIVES.
    EXPECT_NE(tree.readFile("err.txt").find("C=relative"), std::string::npos);
}

}  // namespace
}  // namespace fileopen::test
