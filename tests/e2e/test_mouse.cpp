// The mouse in a real terminal: fileopen turns mouse reporting on while the dialog
// runs and off again on every way out, and SGR reports written to the terminal's
// input move the highlight and enter a directory.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/sgrmouse.h"
#include "e2e/tmuxsession.h"
#include "support/fixturetree.h"

namespace fileopen::test {
namespace {

namespace fs = std::filesystem;

// "1 1" while the pane's terminal reports presses and releases in the SGR form.
const std::string reportingFlags = "#{mouse_standard_flag} #{mouse_sgr_flag}";

bool waitForState(const TmuxSession& session, const std::string& format,
                  const std::string& expected) {
    for (int i = 0; i < 200; ++i) {
        if (session.paneState(format) == expected) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The text colour (0-255, -1 the terminal's own) in which a row of `capture-pane
// -e` shows the text; -2 when the row does not show it.
int colourOfText(const std::string& row, const std::string& text) {
    int colour = -1;
    for (std::size_t at = 0; at < row.size();) {
        if (row.compare(at, text.size(), text) == 0) {
            return colour;
        }
        if (row[at] != '\x1b' || at + 1 >= row.size() || row[at + 1] != '[') {
            ++at;
            continue;
        }
        const std::size_t end = row.find('m', at);
        if (end == std::string::npos) {
            break;
        }
        std::stringstream parameters(row.substr(at + 2, end - at - 2));
        std::vector<int> values;
        for (std::string item; std::getline(parameters, item, ';');) {
            values.push_back(item.empty() ? 0 : std::stoi(item));
        }
        for (std::size_t i = 0; i < values.size(); ++i) {
            const int value = values[i];
            if (value == 0 || value == 39) {
                colour = -1;
            } else if (value >= 30 && value <= 37) {
                colour = value - 30;
            } else if (value >= 90 && value <= 97) {
                colour = value - 90 + 8;
            } else if (value == 38 && i + 2 < values.size() && values[i + 1] == 5) {
                colour = values[i + 2];
                i += 2;
            }
        }
        at = end + 1;
    }
    return -2;
}

class MouseInTheTerminal : public ::testing::Test {
  protected:
    FixtureTree tree;

    void SetUp() override {
        tree.makeDirectory("c/TMP");
        tree.makeDirectory("c/AAA");
        tree.writeFile("c/NOTES.TXT", "notes");
        tree.writeFile("c/SUB/REPORT.TXT", "report");
    }

    // fileopen with C: as its root, its pid in c/pid, its status printed after it.
    std::string script(const std::string& arguments = "") const {
        const std::string c = tree.path("c").string();
        return "trap : INT; cd '" + c + "'; sh -c 'echo $$ > \"" + c +
               "/pid\"; exec env DOSDRIVES=C=" + c + " TEMP=" + c +
               "/TMP LANG=C.UTF-8 TERM=tmux-256color " + FILEOPEN_BINARY + " " + arguments +
               "'; echo \"status=$?\"; exec sleep 600";
    }

    std::string scratchDirectory() const {
        for (const auto& entry : fs::directory_iterator(tree.path("c/TMP"))) {
            return entry.path().string();
        }
        return "";
    }
};

TEST_F(MouseInTheTerminal, ReportingIsOnWhileTheDialogRunsAndOffOnEveryWayOut) {
    struct WayOut {
        std::string name;
        std::function<void(TmuxSession&)> end;
        int status;
    };
    const auto signal = [this](int number) {
        return [this, number](TmuxSession&) {
            ASSERT_EQ(kill(std::stoi(tree.readFile("c/pid")), number), 0);
        };
    };
    const std::vector<WayOut> ways = {
        {"Esc", [](TmuxSession& session) { session.sendKeys("Escape"); }, 0},
        {"a click on Cancel", [](TmuxSession& session) { session.sendBytes(sgrClick(22, 44)); }, 0},
        {"the error report",
         [this](TmuxSession& session) {
             fs::remove_all(scratchDirectory());
             session.sendKeys("BSpace");
             session.sendKeys("?", true);
             session.sendKeys("Enter");
         },
         1},
        {"Ctrl+C", [](TmuxSession& session) { session.sendKeys("C-c"); }, 128 + SIGINT},
        {"SIGTERM", signal(SIGTERM), 128 + SIGTERM},
        {"SIGHUP, as on a hang-up", signal(SIGHUP), 128 + SIGHUP},
    };
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.name);
        TmuxSession session(script());
        ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
        EXPECT_TRUE(waitForState(session, reportingFlags, "1 1"))
            << session.paneState(reportingFlags);
        way.end(session);
        ASSERT_TRUE(session.waitFor("status=" + std::to_string(way.status))) << session.capture();
        EXPECT_EQ(session.paneState(reportingFlags), "0 0");
        EXPECT_EQ(session.paneState("#{mouse_any_flag}"), "0");
    }
}

TEST_F(MouseInTheTerminal, ReportingIsOffWhileTheProgramIsStopped) {
    // An interactive shell, for its job control.
    TmuxSession session("exec bash --norc --noprofile -i");
    const std::string c = tree.path("c").string();
    session.sendKeys("cd '" + c + "' && DOSDRIVES=C=" + c + " TEMP=" + c +
                         "/TMP LANG=C.UTF-8 TERM=tmux-256color " + FILEOPEN_BINARY,
                     true);
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    for (int stop = 0; stop < 2; ++stop) {
        SCOPED_TRACE("stop " + std::to_string(stop + 1));
        ASSERT_TRUE(waitForState(session, reportingFlags, "1 1"));
        session.sendKeys("C-z");
        ASSERT_TRUE(session.waitFor("Stopped")) << session.capture();
        EXPECT_TRUE(waitForState(session, reportingFlags, "0 0"));
        // The status of the job once it ends after this fg.
        session.sendKeys("clear; fg; echo \"status=$?\"", true);
        session.sendKeys("Enter");
        ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    }
    EXPECT_TRUE(waitForState(session, reportingFlags, "1 1"));
    session.sendKeys("Escape");
    ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
    EXPECT_EQ(session.paneState(reportingFlags), "0 0");
}

TEST_F(MouseInTheTerminal, NoMouseLeavesReportingOff) {
    TmuxSession session(script("--no-mouse"));
    ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    EXPECT_EQ(session.paneState(reportingFlags), "0 0");
    session.sendKeys("Escape");
    ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
    EXPECT_EQ(session.paneState(reportingFlags), "0 0");
}

// Reports the terminal sends although they were not asked for (another program
// left reporting on, or they were pasted) are read past: a click on Cancel neither
// cancels nor types its bytes into the name field.
TEST_F(MouseInTheTerminal, NoMouseReadsReportsPastWithoutActingOnThem) {
    TmuxSession session(script("--no-mouse --cancel-status=3"));
    ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    session.sendBytes(sgrClick(22, 44));
    session.sendBytes("\x1b[M L6\x1b[M#L6");  // the same click in the X10 form
    session.sendKeys("BSpace BSpace BSpace");
    session.sendKeys("notes.txt", true);
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("status=")) << session.capture();
    const std::string screen = session.capture();
    EXPECT_EQ(screen.substr(0, screen.find('\n')), "C:\\NOTES.TXT") << screen;
    EXPECT_NE(screen.find("status=0"), std::string::npos) << screen;
}

TEST_F(MouseInTheTerminal, AClickMovesTheHighlightAndADoubleClickEntersADirectory) {
    // The directory list: AAA (row 10), SUB (row 11), TMP (row 12), then the drives.
    TmuxSession session(script());
    ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    ASSERT_TRUE(waitForState(session, reportingFlags, "1 1"));
    session.sendBytes(sgrClick(12, 45));
    // Text 15 and text 0 in the DOS palette, from the 256-colour table.
    const int white = 231;
    const int black = 16;
    bool lit = false;
    for (int i = 0; i < 200 && !lit; ++i) {
        const std::vector<std::string> rows = session.captureLines(true);
        lit = rows.size() > 11 && colourOfText(rows[11], "TMP") == white;
        if (!lit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ASSERT_TRUE(lit) << "TMP is highlighted\n" << session.capture(true);
    const std::vector<std::string> rows = session.captureLines(true);
    EXPECT_EQ(colourOfText(rows[9], "AAA"), black) << rows[9];
    EXPECT_EQ(colourOfText(rows[10], "SUB"), black) << rows[10];
    EXPECT_EQ(session.capture().find("*.*_"), std::string::npos) << "the field has no marker";

    // Both presses in one write, so that they arrive together.
    session.sendBytes(sgrClick(11, 45) + sgrClick(11, 45));
    ASSERT_TRUE(session.waitFor("C:\\SUB")) << session.capture();
    ASSERT_TRUE(session.waitFor("REPORT  .TXT")) << session.capture();
    session.sendKeys("Escape");
    ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
}

}  // namespace
}  // namespace fileopen::test
