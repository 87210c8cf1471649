// --accessible in a real terminal: the cursor is visible on what has the focus
// after each key, click and wheel step, in both lists, on the screen centred in a
// larger terminal and through the terminal library's drawing too; hidden while the
// terminal is too small, back after a stop; without the option it stays hidden.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "e2e/libraryterminal.h"
#include "e2e/sgrmouse.h"
#include "e2e/tmuxsession.h"
#include "support/fixturetree.h"

namespace fileopen::test {
namespace {

// The terminal's cursor as tmux has it: 1-based cell, and whether it is visible.
struct Cursor {
    int row = 0;
    int column = 0;
    bool visible = false;
    bool operator==(const Cursor&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Cursor& cursor) {
    return out << cursor.row << "," << cursor.column << (cursor.visible ? " shown" : " hidden");
}

Cursor cursorOf(const TmuxSession& session) {
    const std::string state = session.paneState("#{cursor_y} #{cursor_x} #{cursor_flag}");
    Cursor cursor;
    int row = 0;
    int column = 0;
    int flag = 0;
    if (std::sscanf(state.c_str(), "%d %d %d", &row, &column, &flag) == 3) {
        cursor = {row + 1, column + 1, flag == 1};
    }
    return cursor;
}

// Polls until the cursor is as wanted; where it is last.
Cursor waitForCursor(const TmuxSession& session, const Cursor& wanted) {
    Cursor cursor;
    for (int i = 0; i < 200; ++i) {
        cursor = cursorOf(session);
        if (cursor == wanted) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return cursor;
}

bool waitForFlag(const TmuxSession& session, bool visible) {
    for (int i = 0; i < 200; ++i) {
        if (cursorOf(session).visible == visible) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool resized(const TmuxSession& session, int columns, int rows) {
    const std::string command = "tmux -S '" + session.directory() + "/socket' resize-window -x " +
                                std::to_string(columns) + " -y " + std::to_string(rows);
    return std::system(command.c_str()) == 0;
}

struct Step {
    std::string what;
    std::string keys;   // tmux key names, or
    std::string bytes;  // bytes for the terminal's input (mouse reports)
    int row;            // where the cursor stands after it, on 80x25
    int column;
};

// Sends the step's keys or bytes; a step of neither (the start) sends nothing.
void send(TmuxSession& session, const Step& step) {
    if (!step.keys.empty()) {
        session.sendKeys(step.keys);
    } else if (!step.bytes.empty()) {
        session.sendBytes(step.bytes);
    }
}

// After each step the visible cursor is on the step's cell.
void expectCursorAfterEachStep(TmuxSession& session, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        send(session, step);
        const Cursor wanted{step.row, step.column, true};
        EXPECT_EQ(waitForCursor(session, wanted), wanted) << "after " << step.what;
    }
}

class AccessibleInTheTerminal : public ::testing::Test {
  protected:
    FixtureTree tree;

    // The file list: A.TXT, B.TXT, C.TXT, D.TXT; the directory list: SUB, TMP,
    // [-A-], [-C-].
    void SetUp() override {
        tree.makeDirectory("c/TMP");
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
            tree.writeFile(std::string("c/") + name, "x");
        }
        tree.writeFile("c/sub/inside.txt", "x");
    }

    std::string script(const std::string& arguments,
                       const std::string& terminal = "TERM=tmux-256color") const {
        const std::string c = tree.path("c").string();
        return "cd '" + c + "' && env DOSDRIVES='C=" + c + "' TEMP='" + c + "/TMP' LANG=C.UTF-8 " +
               terminal + " '" + FILEOPEN_BINARY + "' " + arguments +
               "; echo \"status=$?\"; exec sleep 600";
    }
};

// Each kind of move, for both lists, the field and the buttons.
const std::vector<Step> moves = {
    {"the start: the field holds *.*", "", "", 4, 37},
    {"a letter typed", "x", "", 4, 38},
    {"Backspace", "BSpace", "", 4, 37},
    {"Tab to the file list", "Tab", "", 10, 24},
    {"Down", "Down", "", 11, 24},
    {"End", "End", "", 13, 24},
    {"Up", "Up", "", 12, 24},
    {"Home", "Home", "", 10, 24},
    {"Tab to the directory list", "Tab", "", 10, 44},
    {"Down", "Down", "", 11, 44},
    {"End", "End", "", 13, 44},
    {"a click on TMP", "", sgrClick(11, 45), 11, 44},
    {"the wheel down over the files", "", wheelDown(10, 24), 13, 24},
    {"the wheel up", "", wheelUp(12, 30), 10, 24},
    {"a click on the field", "", sgrClick(4, 40), 4, 37},
    {"Shift+Tab to Cancel", "BTab", "", 22, 44},
    {"Shift+Tab to OK", "BTab", "", 22, 27},
    {"Shift+Tab to the directory list", "BTab", "", 10, 44},
    {"Enter on SUB: its list, .. first", "Enter", "", 10, 44},
    {"a click on INSIDE.TXT", "", sgrClick(10, 24), 10, 24},
    {"Enter: the name into the field", "Enter", "", 4, 44},
};

TEST_F(AccessibleInTheTerminal, TheCursorFollowsEachMoveToWhatHasTheFocus) {
    TmuxSession session(script("--accessible"));
    ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    expectCursorAfterEachStep(session, moves);
    session.sendKeys("Escape");
    ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
    EXPECT_TRUE(cursorOf(session).visible) << "the shell's cursor, as after any run";
}

TEST_F(AccessibleInTheTerminal, WithoutItTheCursorStaysHidden) {
    TmuxSession session(script(""));
    ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    for (const Step& step : moves) {
        send(session, step);
        EXPECT_FALSE(cursorOf(session).visible) << "after " << step.what;
    }
    // Once the last step has been drawn, the field holding the name and its marker.
    EXPECT_TRUE(session.waitFor("INSIDE.TXT_")) << session.capture();
    EXPECT_FALSE(cursorOf(session).visible) << "at the end";
    session.sendKeys("Escape");
    ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
    EXPECT_TRUE(cursorOf(session).visible) << "the shell's cursor";
}

// Centred in 100x30 the screen starts at row 3, column 11; a terminal too small
// shows its notice without the cursor, which comes back once the screen fits.
TEST_F(AccessibleInTheTerminal, TheCursorFollowsTheCentredScreenAndLeavesTheNotice) {
    TmuxSession session(script("--accessible"), 100, 30);
    ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    Cursor wanted{2 + 4, 10 + 37, true};
    EXPECT_EQ(waitForCursor(session, wanted), wanted) << "the field";
    session.sendKeys("Tab");
    wanted = {2 + 10, 10 + 24, true};
    EXPECT_EQ(waitForCursor(session, wanted), wanted) << "the file list";
    session.sendBytes(sgrClick(2 + 11, 10 + 45));
    wanted = {2 + 11, 10 + 44, true};
    EXPECT_EQ(waitForCursor(session, wanted), wanted) << "a click on TMP, at the offset";
    ASSERT_TRUE(resized(session, 60, 20));
    ASSERT_TRUE(session.waitFor("Terminal too small")) << session.capture();
    EXPECT_TRUE(waitForFlag(session, false)) << "over the notice";
    ASSERT_TRUE(resized(session, 121, 41));
    wanted = {8 + 11, 20 + 44, true};
    EXPECT_EQ(waitForCursor(session, wanted), wanted) << "centred anew in 121x41";
    session.sendKeys("Escape");
    ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
}

// On a terminal the console draws through the terminal library the cursor is
// placed the same; without the option it stays hidden there too.
TEST_F(AccessibleInTheTerminal, ThroughTheTerminalLibraryTheCursorIsPlacedAlike) {
    const LibraryTerminal library;
    ASSERT_TRUE(library.compiled()) << "tic could not compile the test terminal";
    TmuxSession session(script("--accessible", library.environment()));
    ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    expectCursorAfterEachStep(session, {{"the start", "", "", 4, 37},
                                        {"Tab to the file list", "Tab", "", 10, 24},
                                        {"Down", "Down", "", 11, 24},
                                        {"a click on TMP", "", sgrClick(11, 45), 11, 44},
                                        {"Tab to OK", "Tab", "", 22, 27}});
    session.sendKeys("Escape");
    ASSERT_TRUE(session.waitFor("status=0")) << session.capture();

    TmuxSession plain(script("", library.environment()));
    ASSERT_TRUE(plain.waitFor("Abbrechen")) << plain.capture();
    plain.sendKeys("Tab");
    plain.sendKeys("A.TXT", true);  // no key the file list takes: it beeps
    plain.sendKeys("BTab");
    plain.sendKeys("BSpace BSpace BSpace");
    plain.sendKeys("A.TXT", true);
    EXPECT_TRUE(plain.waitFor("A.TXT_")) << plain.capture();
    EXPECT_FALSE(cursorOf(plain).visible);
}

// Stopped (Ctrl+Z) the shell has its cursor; after fg it is on the focus again.
TEST_F(AccessibleInTheTerminal, TheCursorIsBackOnTheFocusAfterAStop) {
    TmuxSession session("exec bash --norc --noprofile -i");
    const std::string c = tree.path("c").string();
    session.sendKeys("cd '" + c + "' && DOSDRIVES=C=" + c + " TEMP=" + c +
                         "/TMP LANG=C.UTF-8 TERM=tmux-256color " + FILEOPEN_BINARY +
                         " --accessible",
                     true);
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    session.sendKeys("Tab");
    const Cursor wanted{10, 24, true};
    ASSERT_EQ(waitForCursor(session, wanted), wanted);
    session.sendKeys("C-z");
    ASSERT_TRUE(session.waitFor("Stopped")) << session.capture();
    EXPECT_TRUE(waitForFlag(session, true)) << "the shell's";
    session.sendKeys("clear; fg; echo \"status=$?\"", true);
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    EXPECT_EQ(waitForCursor(session, wanted), wanted) << "after fg";
    session.sendKeys("Down");
    const Cursor down{11, 24, true};
    EXPECT_EQ(waitForCursor(session, down), down) << "and on with the next key";
    session.sendKeys("Escape");
    ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
}

}  // namespace
}  // namespace fileopen::test
