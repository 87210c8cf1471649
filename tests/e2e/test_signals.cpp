// Signals that end the program, while the dialog waits and while it works: the
// terminal comes back as it was, nothing is left behind, the status tells the
// signal.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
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
    bool fromTheKeyboard;  // typed (Ctrl+C, Ctrl+\), rather than sent with kill
};

// A shell in tmux that runs fileopen over the fixture's drive c, with TEMP c/TMP,
// keeping the terminal's settings before and after and the program's status.
std::string scriptFor(const FixtureTree& tree, const std::string& before = "") {
    const std::string root = tree.path("c").string();
    // The shell, like an interactive one, survives the keyboard's signals meant
    // for the program; no core files.
    return "trap : INT QUIT; ulimit -c 0; " + before + "cd '" + root + "'; stty -g > '" + root +
           "/before'; sh -c 'echo $$ > \"" + root + "/pid\"; exec env DOSDRIVES=C=" + root +
           " TEMP=" + root + "/TMP LANG=C.UTF-8 " + FILEOPEN_BINARY +
           "'; echo \"status=$?\"; stty -g > '" + root + "/after'; exec sleep 600";
}

void waitForFile(const FixtureTree& tree, const std::string& name) {
    for (int i = 0; i < 250 && tree.readFile(name).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The pane after the program ended: its modes, screen, cursor and mouse as before.
void expectTerminalGivenBack(const TmuxSession& session, const FixtureTree& tree) {
    waitForFile(tree, "c/after");
    EXPECT_EQ(tree.readFile("c/after"), tree.readFile("c/before")) << "terminal modes restored";
    EXPECT_EQ(session.paneState("#{alternate_on}"), "0") << "normal screen";
    EXPECT_EQ(session.paneState("#{cursor_flag}"), "1") << "cursor shown";
    EXPECT_EQ(session.paneState("#{mouse_any_flag}#{mouse_sgr_flag}"), "00") << "mouse off";
    EXPECT_TRUE(fs::is_empty(tree.path("c/TMP"))) << "scratch directory removed";
    EXPECT_EQ(session.capture().find("Datei"), std::string::npos) << "the dialog is gone";
}

// Every signal whose default action ends a program, as typed or sent: all but
// SIGKILL and SIGSTOP, which no program can catch, the ones ignored by default
// (SIGCHLD, SIGURG, SIGWINCH), the stops and SIGCONT, and SIGXFSZ, which the
// program ignores so that a file-size limit is a failed write.
std::vector<SignalCase> endingSignalCases() {
    std::vector<SignalCase> cases = {
        {"Ctrl+C", SIGINT, true},        {"Ctrl+\\", SIGQUIT, true},
        {"SIGTERM", SIGTERM, false},     {"SIGHUP", SIGHUP, false},
        {"SIGQUIT", SIGQUIT, false},     {"SIGPIPE", SIGPIPE, false},
        {"SIGALRM", SIGALRM, false},     {"SIGUSR1", SIGUSR1, false},
        {"SIGUSR2", SIGUSR2, false},     {"SIGXCPU", SIGXCPU, false},
        {"SIGVTALRM", SIGVTALRM, false}, {"SIGPROF", SIGPROF, false},
        {"SIGIO", SIGIO, false},         {"SIGPWR", SIGPWR, false},
        {"SIGSTKFLT", SIGSTKFLT, false}, {"SIGSEGV", SIGSEGV, false},
        {"SIGBUS", SIGBUS, false},       {"SIGFPE", SIGFPE, false},
        {"SIGILL", SIGILL, false},       {"SIGABRT", SIGABRT, false},
        {"SIGTRAP", SIGTRAP, false},     {"SIGSYS", SIGSYS, false},
    };
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        cases.push_back({"SIGRTMIN+" + std::to_string(signal - SIGRTMIN), signal, false});
    }
    return cases;
}

TEST(Signals, EveryEndingSignalGivesTheTerminalBackAndLeavesNothing) {
    const std::vector<SignalCase> cases = endingSignalCases();
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureTree tree;
        tree.makeDirectory("c/TMP");
        TmuxSession session(scriptFor(tree));
        ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
        ASSERT_FALSE(fs::is_empty(tree.path("c/TMP"))) << "the scratch directory exists";
        if (c.fromTheKeyboard) {
            session.sendKeys(c.signal == SIGINT ? "C-c" : "C-\\\\");
        } else {
            const pid_t pid = std::stoi(tree.readFile("c/pid"));
            ASSERT_EQ(kill(pid, c.signal), 0);
        }
        ASSERT_TRUE(session.waitFor("status=" + std::to_string(128 + c.signal)))
            << session.capture();
        expectTerminalGivenBack(session, tree);
    }
}

TEST(Signals, ASecondCtrlCDuringALongListingEndsAtOnceAndStillCleansUp) {
    FixtureTree tree;
    tree.makeDirectory("c/TMP");
    tree.makeDirectory("c/BIG");
    for (int i = 0; i < 100000; ++i) {
        std::ofstream(tree.path("c/BIG/file" + std::to_string(i) + ".txt"));
    }
    // The dialog starts listing the big directory at once.
    TmuxSession session(scriptFor(tree, "cd '" + tree.path("c/BIG").string() + "'; "));
    waitForFile(tree, "c/pid");
    const pid_t pid = std::stoi(tree.readFile("c/pid"));
    // Once the private directory exists the listing is under way.
    for (int i = 0; i < 500 && fs::is_empty(tree.path("c/TMP")); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(kill(pid, SIGINT), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(pid, SIGINT);
    ASSERT_TRUE(session.waitFor("status=130", std::chrono::seconds(30))) << session.capture();
    expectTerminalGivenBack(session, tree);
}

}  // namespace
}  // namespace fileopen::test
