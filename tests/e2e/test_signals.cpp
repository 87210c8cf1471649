// Signals while the dialog waits: the terminal comes back, nothing is left behind.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "e2e/tmuxsession.h"
#include "support/fixturetree.h"

namespace fileopen::test {
namespace {

namespace fs = std::filesystem;

struct SignalCase {
    std::string name;
    int signal;
    bool fromTheKeyboard;  // Ctrl+C typed, rather than kill
};

TEST(Signals, EndTheDialogCleanlyWithStatus128PlusTheSignal) {
    const std::vector<SignalCase> cases = {
        {"Ctrl+C", SIGINT, true},
        {"SIGTERM", SIGTERM, false},
        {"SIGHUP", SIGHUP, false},
    };
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureTree tree;
        tree.makeDirectory("c/TMP");
        const std::string root = tree.path("c").string();
        // The terminal's settings before and after, and the program's own pid; the
        // script shell, like an interactive one, survives a Ctrl+C meant for the program.
        const std::string script =
            "trap : INT; cd '" + root + "'; stty -g > '" + root + "/before'; sh -c 'echo $$ > \"" +
            root + "/pid\"; exec env DOSDRIVES=C=" + root + " TEMP=" + root + "/TMP LANG=C.UTF-8 " +
            FILEOPEN_BINARY + "'; echo \"status=$?\"; stty -g > '" + root +
            "/after'; exec sleep 600";
        TmuxSession session(script);
        ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
        ASSERT_FALSE(fs::is_empty(tree.path("c/TMP"))) << "the scratch directory exists";
        if (c.fromTheKeyboard) {
            session.sendKeys("C-c");
        } else {
            const pid_t pid = std::stoi(tree.readFile("c/pid"));
            ASSERT_EQ(kill(pid, c.signal), 0);
        }
        ASSERT_TRUE(session.waitFor("status=" + std::to_string(128 + c.signal)))
            << session.capture();
        for (int i = 0; i < 250 && tree.readFile("c/after").empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_EQ(tree.readFile("c/after"), tree.readFile("c/before")) << "terminal modes restored";
        EXPECT_TRUE(fs::is_empty(tree.path("c/TMP"))) << "scratch directory removed";
        EXPECT_EQ(session.capture().find("Datei"), std::string::npos) << "the dialog is gone";
    }
}

}  // namespace
}  // namespace fileopen::test
