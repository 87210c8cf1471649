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

// A case is named after its key, as tmux names it.
INSTANTIATE_TEST_SUITE_P(Keys, UnusedKeys, ::testing::Values("Down", "NPage", "F1", "Space"),
                         [](const ::testing::TestParamInfo<const char*>& key) {
                             return std::string(key.param);
                         });

}  // namespace
}  // namespace fileopen::test
