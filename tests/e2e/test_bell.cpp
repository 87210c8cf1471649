// Keys the dialog does not use ring the terminal's bell and change nothing; the
// dialog goes on answering keys afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "e2e/tmuxsession.h"
#include "support/fixturetree.h"

namespace fileopen::test {
namespace {

class UnusedKeys : public ::testing::TestWithParam<const char*> {
  protected:
    FixtureTree tree;

    void SetUp() override {
        tree.makeDirectory("c/TMP");
        tree.writeFile("c/NOTES.TXT", "notes");
    }

    std::string script() const {
        const std::string c = tree.path("c").string();
        return "cd '" + c + "' && DOSDRIVES='C=" + c + "' TEMP='" + c + "/TMP' LANG=C.UTF-8 '" +
               FILEOPEN_BINARY + "'; echo \"status=$?\"; exec sleep 600";
    }
};

TEST_P(UnusedKeys, InTheNameFieldLeaveItTypable) {
    TmuxSession session(script());
    ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    session.sendKeys(GetParam());
    session.sendKeys("x", true);
    ASSERT_TRUE(session.waitFor("[*.*x_")) << session.capture();
    session.sendKeys("Escape");
    EXPECT_TRUE(session.waitFor("status=0")) << session.capture();
}

TEST_P(UnusedKeys, InTheFileListLeaveItScrollable) {
    TmuxSession session(script());
    ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    session.sendKeys("Tab");
    session.sendKeys(GetParam());
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("[NOTES.TXT_")) << session.capture();
    session.sendKeys("Escape");
    EXPECT_TRUE(session.waitFor("status=0")) << session.capture();
}

// Whether the terminal has had a bell: tmux notes one for a window no client
// looks at.
bool bellRang(const TmuxSession& session) {
    return session.paneState("#{window_bell_flag}") == "1";
}

bool waitForBell(const TmuxSession& session) {
    for (int i = 0; i < 100 && !bellRang(session); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return bellRang(session);
}

// The bell byte reaches the terminal for the key, and for none before it: not
// for the dialog being drawn, nor for a key it takes.
TEST_P(UnusedKeys, RingTheTerminalsBell) {
    TmuxSession session(script());
    ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    session.sendKeys("x", true);
    ASSERT_TRUE(session.waitFor("[*.*x_")) << session.capture();
    EXPECT_FALSE(bellRang(session)) << "a bell before the key";
    session.sendKeys(GetParam());
    EXPECT_TRUE(waitForBell(session)) << "no bell for the key";
    session.sendKeys("Escape");
    EXPECT_TRUE(session.waitFor("status=0")) << session.capture();
}

// The pane's cells and colours once nothing has changed on it for a while.
std::string settledCells(const TmuxSession& session) {
    std::string cells = session.captureCells();
    for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::string now = session.captureCells();
        if (now == cells) {
            return now;
        }
        cells = std::move(now);
    }
    return cells;
}

// Five files on drive C:; the screen after Tab, then `keys`, then two Downs.
std::string screenAfterMoves(const std::string& keys, bool& rang) {
    FixtureTree tree;
    tree.makeDirectory("c/TMP");
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT"}) {
        tree.writeFile(std::string("c/") + name, "x");
    }
    const std::string c = tree.path("c").string();
    TmuxSession session("cd '" + c + "' && DOSDRIVES='C=" + c + "' TEMP='" + c +
                        "/TMP' LANG=C.UTF-8 '" + FILEOPEN_BINARY + "'; exec sleep 600");
    EXPECT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    session.sendKeys("Tab");
    if (!keys.empty()) {
        session.sendKeys(keys);
        rang = waitForBell(session);
    }
    session.sendKeys("Down");
    session.sendKeys("Down");
    return settledCells(session);
}

// A bell changes nothing that is drawn after it: the moves that follow it leave
// the same cells in the same colours as without it.
TEST(UnusedKeyBell, LeavesTheColoursOfWhatIsDrawnNext) {
    bool rang = false;
    const std::string withoutBell = screenAfterMoves("", rang);
    const std::string withBell = screenAfterMoves("F1", rang);
    EXPECT_TRUE(rang);
    EXPECT_EQ(withBell, withoutBell);
}

// A case is named after its key, as tmux names it.
INSTANTIATE_TEST_SUITE_P(Keys, UnusedKeys, ::testing::Values("Down", "NPage", "F1", "Space"),
                         [](const ::testing::TestParamInfo<const char*>& key) {
                             return std::string(key.param);
                         });

}  // namespace
}  // namespace fileopen::test
