// examples/choose.cpp, the one-call example, in a real terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/tmuxsession.h"
#include "support/fixturetree.h"

namespace fileopen::test {
namespace {

// Only text ended by a newline becomes a line; a rest after the last newline is dropped.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         end = text.find('\n', start)) {
        result.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

class ChooseExample : public ::testing::Test {
  protected:
    FixtureTree tree;

    void SetUp() override {
        tree.makeDirectory("c/TMP");
        tree.writeFile("c/Meeting notes.txt", "notes");
    }

    // The status line tells a test that the program has ended, and the sleep keeps the pane open
    // so that its screen can still be captured.
    std::string script() const {
        const std::string c = tree.path("c").string();
        return "cd '" + c + "' && DOSDRIVES='C=" + c + "' TEMP='" + c + "/TMP' LANG=C.UTF-8 '" +
               CHOOSE_BINARY + "'; echo \"status=$?\"; exec sleep 600";
    }
};

// Tab goes to the file list, the first Enter puts the name into the field and the second accepts
// it. The path has to be on the very first row, which also shows that the dialog left nothing
// above it.
TEST_F(ChooseExample, PrintsTheHostPathOfTheChosenFileOnTheTerminalItGaveBack) {
    TmuxSession session(script());
    ASSERT_TRUE(session.waitFor("MEETIN~1.TXT")) << session.capture();
    session.sendKeys("Tab");
    session.sendKeys("Enter");
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
    const std::vector<std::string> shown = lines(session.capture());
    // Stops here if a line is missing, since the next checks index the vector directly.
    ASSERT_GE(shown.size(), 2U) << session.capture();
    EXPECT_EQ(shown[0], tree.path("c/Meeting notes.txt").string());
    EXPECT_EQ(shown[1], "status=0");
    EXPECT_EQ(session.capture().find("Datei"), std::string::npos) << "the dialog is gone";
}

TEST_F(ChooseExample, ACancelPrintsNothing) {
    TmuxSession session(script());
    ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    session.sendKeys("Escape");
    ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
    EXPECT_EQ(lines(session.capture()).at(0), "status=0");
}

// From the field, two Shift+Tabs go back over Cancel to OK. The field still holds *.*, so the
// dialog returns a mask, which has no single host file behind it.
TEST_F(ChooseExample, AChoiceThatNamesNoHostFileIsSaidAndStatusOne) {
    TmuxSession session(script());
    ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    // OK at once, on the mask.
    session.sendKeys("BTab BTab");
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("status=1")) << session.capture();
    EXPECT_EQ(lines(session.capture()).at(0), "choose: C:\\*.* names no host file");
}

}  // namespace
}  // namespace fileopen::test
