// fileopen's environment at its start: a temporary directory or drive table it
// cannot use ends it before anything is drawn, with one line that names the
// variable, its value as set, and what to do.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/tmuxsession.h"
#include "support/fixturetree.h"

namespace fileopen::test {
namespace {

namespace fs = std::filesystem;

// Starts the program in a tmux session under chosen environment settings and judges the outcome by
// the first line left on the screen, the text on standard error and the bytes sent to the
// terminal. SetUp() builds the directories the settings point to, script() composes the shell line
// that runs the program and records the last two in err.txt and terminal.log, and terminalTaken()
// searches the log. Table rows share those files within one tree, so a test reads them only after
// "status=" has appeared and before the next row's session starts.
class StartEnvironment : public ::testing::Test {
  protected:
    FixtureTree tree;

    void SetUp() override {
        tree.makeDirectory("c/TMP");
        tree.makeDirectory("c/PUB");
        tree.writeFile("afile");
        // Ten components of nine characters, slash included, make a DOS path of 2 + 90 = 92
        // characters after C: is counted, or 93 with a closing backslash, which is the length the
        // over-long TEMP row expects in its message.
        std::string deep = "c";
        for (int level = 0; level < 10; ++level) {
            deep += "/ZZZZZZZZ";
        }
        tree.makeDirectory(deep);
    }

    // fileopen with none of TEMP, TMP and TMPDIR but the settings given, from c/;
    // script(1) between it and the terminal keeps every byte it writes there.
    std::string script(const std::string& settings) const {
        // The settings follow env's options directly, so they may begin with another option such
        // as -u TERM. Standard error is redirected inside the -c command, which keeps the message
        // out of the recorded terminal output. With -q script(1) prints no banner of its own, and
        // with -e it returns the program's exit status, so $? is the program's. The closing sleep
        // keeps the pane open for capture.
        return "cd '" + tree.path("c").string() + "' && env -u TEMP -u TMP -u TMPDIR " + settings +
               " LANG=C.UTF-8 script -qec \"'" + FILEOPEN_BINARY + "' 2> '" +
               tree.path("err.txt").string() + "'\" '" + tree.path("terminal.log").string() +
               "'; echo \"status=$?\"; exec sleep 600";
    }

    // Whether the program sent the terminal any control sequence: took it for
    // the dialog.
    bool terminalTaken() const {
        // One escape byte is enough, since it begins the control sequences; plain text alone does
        // not count as drawing.
        return tree.readFile("terminal.log").find('\x1b') != std::string::npos;
    }
};

// Each row must end the program by itself, with the exact status and message and without a scratch
// directory left in PUB.
TEST_F(StartEnvironment, WhatCannotHoldTheScratchDirectoryIsNamedBeforeAnythingIsDrawn) {
    const std::string c = tree.path("c").string();
    const std::string drives = "DOSDRIVES='C=" + c + "' ";
    // Has to name the same ten levels that SetUp() creates, or the row would test a missing
    // directory instead of a long path.
    const std::string deep = c +
                             "/ZZZZZZZZ/ZZZZZZZZ/ZZZZZZZZ/ZZZZZZZZ/ZZZZZZZZ/ZZZZZZZZ/ZZZZZZZZ/"
                             "ZZZZZZZZ/ZZZZZZZZ/ZZZZZZZZ";
    const std::string cannot = "fileopen: cannot create a private scratch directory in ";
    // The settings are raw shell words, so values carry their own single quotes, which also keep
    // backslashes from the shell. The message has no newline; the comparison adds it.
    struct Case {
        std::string settings;
        std::string status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {drives + "TEMP='" + c + "/PUB'", "status=1",
         cannot + "TEMP=" + c +
             "/PUB: others may write to it (mode 0777) and it has no sticky bit, so they could "
             "swap the scratch directory (chmod +t " +
             c + "/PUB, or set TEMP to a directory only you can write to)"},
        {drives + "TMP='" + c + "/PUB'", "status=1",
         cannot + "TMP=" + c +
             "/PUB: others may write to it (mode 0777) and it has no sticky bit, so they could "
             "swap the scratch directory (chmod +t " +
             c + "/PUB, or set TEMP to a directory only you can write to)"},
        {"DOSDRIVES='C=" + tree.path("nonexistent").string() + "'", "status=2",
         "fileopen: DOSDRIVES: drive C: is " + tree.path("nonexistent").string() +
             ", which does not exist (create it, or map C: to a directory that exists)"},
        // Without TEMP, TMP and TMPDIR, and /tmp on none of the drives: C:\.
        {"DOSDRIVES='C=" + tree.path("afile").string() + "'", "status=2",
         "fileopen: DOSDRIVES: drive C: is " + tree.path("afile").string() +
             ", which is not a directory (map C: to a directory)"},
        {"DOSDRIVES='D=" + c + "'", "status=1",
         cannot +
             "C:\\: TEMP and TMP are not set, /tmp (TMPDIR is not set) lies on none of the "
             "drives of DOSDRIVES=D=" +
             c +
             ", and there is no drive C: for the fallback C:\\ (set TMPDIR or TEMP to a writable "
             "directory on one of the drives, or give DOSDRIVES a drive C:)"},
        {drives + "TMPDIR='" + c + "/NONEXISTENT'", "status=1",
         cannot + "TMPDIR=" + c +
             "/NONEXISTENT: no such directory (set TMPDIR or TEMP to a writable directory on "
             "one of the drives)"},
        {drives + "TEMP='" + deep + "'", "status=1",
         cannot + "TEMP=" + deep +
             ": its DOS path is 93 characters long, and the dialog's command lines leave room "
             "for 80 (set TEMP to a directory with a shorter DOS path)"},
        {drives + "'TEMP=C:\\NONE'", "status=1",
         cannot +
             "TEMP=C:\\NONE: no such directory (set TEMP to a writable directory on one of the "
             "drives)"},
    };
    for (const Case& row : cases) {
        // Sets the mode explicitly, because a mode given at creation is subject to the umask; the
        // messages expect exactly 0777, and this call also clears the sticky bit.
        fs::permissions(tree.path("c/PUB"), fs::perms::all);
        TmuxSession session(script(row.settings));
        // A program that accepts the settings waits in its dialog and prints no status. The row is
        // then recorded as failed and the loop goes on, so one bad row does not hide the others.
        if (!session.waitFor("status=")) {
            ADD_FAILURE() << row.settings << ": the program went on\n" << session.capture();
            continue;
        }
        const std::string screen = session.capture();
        // Comparing the whole first line also proves that nothing was left on the terminal ahead
        // of the status.
        EXPECT_EQ(screen.substr(0, screen.find('\n')), row.status) << row.settings << "\n"
                                                                   << screen;
        EXPECT_FALSE(terminalTaken()) << row.settings << ": nothing drawn before it";
        EXPECT_EQ(tree.readFile("err.txt"), row.message + "\n") << row.settings;
        EXPECT_TRUE(fs::is_empty(tree.path("c/PUB"))) << row.settings;
    }
}

TEST_F(StartEnvironment, AnInterpreterOrTerminalItCannotUseIsNamedBeforeAnythingIsDrawn) {
    const std::string c = tree.path("c").string();
    // Drives and TEMP are valid here, so the interpreter or terminal setting under test is the
    // only cause for refusal.
    const std::string usable = "DOSDRIVES='C=" + c + "' TEMP='" + c + "/TMP' ";
    const std::string comspec =
        " names a command interpreter other than the built-in COMMAND.COM, the only one that "
        "can be started (unset COMSPEC, or set it to C:\\COMMAND.COM)";
    const std::string terminal = "fileopen: cannot use the terminal: ";
    struct Case {
        std::string settings;
        std::string message;
    };
    // The -u TERM row puts its option ahead of the assignments because env stops reading options
    // at the first assignment. It and the TERM= row keep unset and empty apart, as each has its
    // own message.
    const std::vector<Case> cases = {
        {usable + "COMSPEC=/bin/sh", "fileopen: COMSPEC=/bin/sh" + comspec},
        {usable + "COMSPEC='C:\\DOS\\SHELL.EXE'", "fileopen: COMSPEC=C:\\DOS\\SHELL.EXE" + comspec},
        {"-u TERM " + usable,
         terminal + "TERM is not set (set it to the terminal's type, such as TERM=xterm-256color)"},
        {usable + "TERM=", terminal +
                               "TERM is set to nothing (set it to the terminal's type, such as "
                               "TERM=xterm-256color)"},
        {usable + "TERM=no-such-terminal",
         terminal +
             "TERM=no-such-terminal is a terminal type the terminfo database does not know (set "
             "TERM to the terminal's type, such as xterm-256color, or install its terminfo entry)"},
        {usable + "TERM=dumb", terminal +
                                   "TERM=dumb names a terminal that cannot place the cursor (run "
                                   "it in a terminal that can, and set TERM to that terminal's "
                                   "type)"},
    };
    for (const Case& row : cases) {
        TmuxSession session(script(row.settings));
        if (!session.waitFor("status=")) {
            ADD_FAILURE() << row.settings << ": the program went on\n" << session.capture();
            continue;
        }
        const std::string screen = session.capture();
        EXPECT_EQ(screen.substr(0, screen.find('\n')), "status=2") << row.settings << "\n"
                                                                   << screen;
        EXPECT_FALSE(terminalTaken()) << row.settings << ": nothing drawn before it";
        EXPECT_EQ(tree.readFile("err.txt"), row.message + "\n") << row.settings;
        // TMP could have held a scratch directory, so finding it empty shows that none was left
        // behind.
        EXPECT_TRUE(fs::is_empty(tree.path("c/TMP"))) << row.settings;
    }
}

// Started by setsid, the program has no controlling terminal; the terminal on its
// standard input or output is the one it runs in, and serves both ways.
TEST_F(StartEnvironment, WithoutAControllingTerminalTheTerminalOnAStandardStreamServes) {
    tree.writeFile("c/A.TXT");
    const std::string c = tree.path("c").string();
    const std::string out = tree.path("out.txt").string();
    // The first row leaves the terminal on standard input, the second on standard output; the
    // stream opposite is a file or /dev/null in each case.
    const std::vector<std::string> redirections = {"> '" + out + "'",
                                                   "--host-path < /dev/null 2> '" + out + "'"};
    // With -w setsid waits for the program and passes on its status even if it has to fork, so
    // "status=0" is the program's own result.
    const std::string run = "cd '" + c + "' && DOSDRIVES='C=" + c + "' TEMP='" + c +
                            "/TMP' LANG=C.UTF-8 setsid -w '" + FILEOPEN_BINARY + "' ";
    for (const std::string& redirection : redirections) {
        std::string script = run;
        script += redirection;
        script += "; echo \"status=$?\"; exec sleep 600";
        TmuxSession session(script);
        ASSERT_TRUE(session.waitFor("A       .TXT")) << redirection << "\n" << session.capture();
        // Tab moves from the name field to the file list, the first Enter takes A.TXT into the
        // field and the second accepts it.
        session.sendKeys("Tab");
        session.sendKeys("Enter");
        session.sendKeys("Enter");
        ASSERT_TRUE(session.waitFor("status=0")) << redirection << "\n" << session.capture();
        // Only the first redirection starts with '>', so this tells the rows apart: there the DOS
        // path is in the file, while --host-path prints the host's path on the terminal.
        if (redirection.front() == '>') {
            EXPECT_EQ(tree.readFile("out.txt"), "C:\\A.TXT\n");
        } else {
            EXPECT_NE(session.capture().find(c + "/A.TXT"), std::string::npos) << session.capture();
            EXPECT_EQ(tree.readFile("out.txt"), "") << "nothing on standard error";
        }
    }
}

TEST_F(StartEnvironment, ASharedTempDirectoryWithTheStickyBitIsTaken) {
    // Mode 1777, the same directory that is refused at 0777 in the table above; only the sticky
    // bit differs.
    fs::permissions(tree.path("c/PUB"), fs::perms::all | fs::perms::sticky_bit);
    const std::string c = tree.path("c").string();
    TmuxSession session(script("DOSDRIVES='C=" + c + "' TEMP='" + c + "/PUB'"));
    ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    // Has to be checked while the dialog is open, since the scratch directory is gone once the
    // program ends.
    EXPECT_FALSE(fs::is_empty(tree.path("c/PUB"))) << "the scratch directory is in it";
    session.sendKeys("Escape");
    ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
    EXPECT_TRUE(fs::is_empty(tree.path("c/PUB")));
    EXPECT_EQ(tree.readFile("err.txt"), "");
    // Shows that terminalTaken() does detect a drawn dialog, which gives the false results
    // expected in the other tests their meaning.
    EXPECT_TRUE(terminalTaken());
}

}  // namespace
}  // namespace fileopen::test
