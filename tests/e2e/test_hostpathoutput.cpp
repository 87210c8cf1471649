// fileopen --host-path with a chosen file whose host name holds an escape
// sequence: on a terminal the control bytes are shown as "?" and reach the
// terminal as nothing else; redirected output keeps the host path's bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

}  // namespace
}  // namespace fileopen::test
