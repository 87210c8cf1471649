// doscmd and fileopen from the shell: options, output and exit statuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/tmuxsession.h"
#include "support/fixturetree.h"
#include "support/shell.h"

namespace fileopen::test {
namespace {

// Runs the command with its standard error left out.
ShellRun runQuietly(const std::string& command) {
    // The redirection lands at the end of the command: in a pipeline it covers the last program
    // only, and a command that redirects its own errors must be wrapped in parentheses to keep
    // them.
    return runShell(command + " 2>/dev/null");
}

TEST(DoscmdProgram, OptionsAndCommands) {
    FixtureTree tree;
    tree.writeFile("c/Some Dir/long file name.txt", "x");
    tree.writeFile("c/readme.txt", "hello");
    // The assignment in front applies to this one command; the trailing space lets a case append
    // its arguments directly.
    const std::string doscmd =
        "DOSDRIVES='C=" + tree.path("c").string() + "' '" + DOSCMD_BINARY + "' ";
    struct Case {
        std::string arguments;
        int status;
        std::string output;
    };
    // Status 2 stands for wrong usage, 1 for a command, lookup or write that failed. The DOS
    // messages are expected in the output although standard error is dropped, so they must come on
    // standard output, while a usage error leaves the output empty. Each case is a process of its
    // own, so the CD in one does not move the next.
    const std::vector<Case> cases = {
        {"--host 'C:\\SOMEDI~1\\LONGFI~1.TXT'", 0,
         tree.path("c/Some Dir/long file name.txt").string() + "\n"},
        {"--host 'c:/somedi~1/../README.TXT'", 0, tree.path("c/readme.txt").string() + "\n"},
        {"--host 'C:\\NOPE\\X'", 1, ""},
        {"--bogus", 2, ""},
        {"--host", 2, ""},
        {"DIR /B /ON", 0, "README.TXT\nSOMEDI~1\n"},
        {"'DIR *.TXT /B'", 0, "README.TXT\n"},
        {"CD SOMEDI~1", 0, ""},
        {"FORMAT C:", 1, "Bad command or file name\n"},
        {"'CD \\NOPE'", 1, "Invalid directory\n"},
        {"'DIR *.XYZ /B'", 1, "File not found\n"},
        {"Q:", 1, "Invalid drive specification\n"},
        {"-- -h", 1, "Bad command or file name\n"},
        {"DIR -h /B", 1, "File not found\n"},  // a mask, as DOS reads it
        {"-h | head -n 1", 0, "Usage: doscmd [OPTION]... [COMMAND [ARGUMENT]...]\n"},
        {"--version", 0, "doscmd 1.0.0\n"},
        {"--host 'C:\\' DIR", 2, ""},
        {"'DIR /B' > /dev/full", 1, ""},
        {"--help > /dev/full", 1, ""},
    };
    for (const Case& c : cases) {
        const ShellRun run = runQuietly(doscmd + c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments;
        EXPECT_EQ(run.output, c.output) << c.arguments;
    }
    const ShellRun help = runQuietly(doscmd + "--help");
    EXPECT_EQ(help.status, 0);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the rest of the help text free to change.
    EXPECT_EQ(help.output.rfind("Usage: doscmd", 0), 0u) << help.output;
}

TEST(DoscmdProgram, AUsageErrorOrAnInterpreterItCannotStartIsOneLineAndStatusTwo) {
    FixtureTree tree;
    tree.makeDirectory("c");
    struct Case {
        std::string settings;
        std::string arguments;
        int status;
        std::string message;
    };
    // Expected both for a command given as an argument and for commands read from standard input:
    // either way an interpreter would have to be started.
    const std::string comspec =
        "doscmd: COMSPEC=/bin/sh names a command interpreter other than the built-in "
        "COMMAND.COM, the only one that can be started (unset COMSPEC, or set it to "
        "C:\\COMMAND.COM)\n";
    // "--h" fits two options and is refused, while "--ho" fits only --host and is taken as that.
    // The last case shows that COMSPEC may name COMMAND.COM in lower case and in another
    // directory.
    const std::vector<Case> cases = {
        {"", "--h", 2,
         "doscmd: option '--h' is ambiguous: it may be --help or --host (try doscmd --help)\n"},
        {"", "--ho 'C:\\'", 0, ""},
        {"COMSPEC=/bin/sh", "DIR", 2, comspec},
        {"COMSPEC=/bin/sh", "< /dev/null", 2, comspec},
        {"COMSPEC=/bin/sh", "--host 'C:\\'", 0, ""},  // no command is run
        {"COMSPEC='c:\\dos\\command.com'", "CD", 0, ""},
    };
    for (const Case& c : cases) {
        // The parentheses keep the inner redirection to err.txt in force. Without them the one
        // runQuietly appends would come later on the same command and win, leaving err.txt empty.
        const ShellRun run = runQuietly("(DOSDRIVES='C=" + tree.path("c").string() + "' " +
                                        c.settings + " '" + DOSCMD_BINARY + "' " + c.arguments +
                                        " 2> '" + tree.path("err.txt").string() + "')");
        EXPECT_EQ(run.status, c.status) << c.settings << " " << c.arguments;
        // The shell truncates err.txt for each run, so an empty expected message means that this
        // run wrote none.
        EXPECT_EQ(tree.readFile("err.txt"), c.message) << c.settings << " " << c.arguments;
    }
}

TEST(DoscmdProgram, TildeInDosdrivesIsTheHomeDirectory) {
    FixtureTree tree;
    tree.writeFile("ann/docs/readme.txt");
    const std::string home = tree.path("ann").string();
    struct Case {
        std::string settings;
        int status;
        std::string output;
    };
    // The first case finds an existing file and gets its host spelling, readme.txt; the second
    // finds none in ann/ and keeps the name as typed. The slash at the end of HOME must not be
    // doubled in the result. A tilde followed by a user name is refused, as is a plain one without
    // HOME.
    const std::vector<Case> cases = {
        {"HOME='" + home + "' DOSDRIVES='C=/;D=~/docs'", 0, home + "/docs/readme.txt\n"},
        // A new file of that name, in ann/ itself.
        {"HOME='" + home + "/' DOSDRIVES='C=/;D=~'", 0, home + "/README.TXT\n"},
        {"HOME='" + home + "' DOSDRIVES='C=/;D=~ann/docs'", 2, ""},
        {"DOSDRIVES='C=/;D=~/docs'", 2, ""},  // HOME unset
    };
    for (const Case& c : cases) {
        // env first removes the inherited HOME and then applies the settings, so the case that
        // sets none really runs without it. The quotes around DOSDRIVES keep the shell from
        // expanding the tilde, which leaves that to doscmd.
        const ShellRun run = runQuietly("env -u HOME " + c.settings + " '" + DOSCMD_BINARY +
                                        "' --host 'D:\\README.TXT'");
        EXPECT_EQ(run.status, c.status) << c.settings;
        EXPECT_EQ(run.output, c.output) << c.settings;
    }
}

TEST(DoscmdProgram, AScriptWithAFailedCommandEndsWithStatusOne) {
    FixtureTree tree;
    tree.writeFile("c/SUB/FILE.TXT");
    const std::string doscmd =
        "DOSDRIVES='C=" + tree.path("c").string() + "' '" + DOSCMD_BINARY + "'";
    // The failure does not stop the script; its message is output where DOS puts it.
    const ShellRun failed = runQuietly("printf 'CD NOPE\\nCD SUB\\nDIR /B\\n' | " + doscmd);
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.output, "Invalid directory\nFILE.TXT\n");
    // The same script without the failing line, to show that the status above came from that line
    // alone.
    const ShellRun succeeded = runQuietly("printf 'CD SUB\\nDIR /B\\n' | " + doscmd);
    EXPECT_EQ(succeeded.status, 0);
    EXPECT_EQ(succeeded.output, "FILE.TXT\n");
}

TEST(DoscmdProgram, CommandsTypedAtATerminalKeepStatusZero) {
    FixtureTree tree;
    const std::string c = tree.path("c").string();
    tree.makeDirectory("c");
    TmuxSession session("DOSDRIVES='C=" + c + "' '" + DOSCMD_BINARY +
                        "'; echo \"status=$?\"; exec sleep 600");
    // Waiting for the prompt makes sure that doscmd is reading before anything is typed.
    ASSERT_TRUE(session.waitFor("C:\\>")) << session.capture();
    session.sendKeys("CD \\NOPE", true);
    session.sendKeys("Enter");
    // The message has to be seen before EXIT is typed; otherwise status 0 would not prove that a
    // failed command came before it.
    ASSERT_TRUE(session.waitFor("Invalid directory")) << session.capture();
    session.sendKeys("EXIT", true);
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
}

TEST(DoscmdProgram, ReadsCommandLinesFromStandardInput) {
    FixtureTree tree;
    tree.writeFile("c/SUB/FILE.TXT");
    // The current directory lasts from line to line: the bare CD prints C:\SUB and DIR lists that
    // directory. The exact output also shows that no prompt is printed when the input is a pipe.
    const ShellRun run =
        runQuietly("printf 'CD SUB\\nCD\\nDIR /B\\nEXIT\\nCD ..\\n' | DOSDRIVES='C=" +
                   tree.path("c").string() + "' '" + DOSCMD_BINARY + "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "C:\\SUB\nFILE.TXT\n");
}

TEST(FileopenProgramOptions, HostPathPrintsTheHostFile) {
    FixtureTree tree;
    tree.makeDirectory("c/TMP");
    tree.writeFile("c/Notes about it.txt", "n");
    const std::string c = tree.path("c").string();
    // Standard output goes to a file, yet the dialog must still appear in the pane, so the program
    // has to draw on the terminal itself.
    TmuxSession session("cd '" + c + "' && DOSDRIVES='C=" + c + "' TEMP='" + c +
                        "/TMP' LANG=C.UTF-8 '" + FILEOPEN_BINARY + "' --host-path > '" +
                        tree.path("out.txt").string() + "'; echo \"status=$?\"; exec sleep 600");
    ASSERT_TRUE(session.waitFor("NOTESA~1.TXT")) << session.capture();
    session.sendKeys("Tab");
    session.sendKeys("Enter");
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
    // The list showed the short name NOTESA~1.TXT; with --host-path the result is the real path
    // with the long name.
    EXPECT_EQ(tree.readFile("out.txt"), c + "/Notes about it.txt\n");
}

// fileopen with its options over a fixture: C: the tree's c/, D: its d/.
class FileopenOptions : public ::testing::Test {
  protected:
    FixtureTree tree;

    void SetUp() override {
        tree.makeDirectory("c/TMP");
        tree.writeFile("c/ROOT.TXT", "r");
        tree.writeFile("d/My Projects/NOTES.TXT", "n");
        tree.writeFile("d/My Projects/PLAN.DOC", "p");
    }

    // Runs fileopen from c/ with the arguments (and redirections), then reports
    // its status where the prompt would come; like an interactive shell, the
    // script survives a Ctrl+C meant for the program.
    std::string script(const std::string& arguments) const {
        const std::string c = tree.path("c").string();
        // The trap handles the signal instead of ignoring it. A handled signal goes back to its
        // default in a started program, so fileopen still feels Ctrl+C, whereas an ignored one
        // would stay ignored there.
        return "trap : INT; cd '" + c + "' && DOSDRIVES='C=" + c + ";D=" + tree.path("d").string() +
               "' TEMP='" + c + "/TMP' LANG=C.UTF-8 '" + FILEOPEN_BINARY + "' " + arguments +
               "; echo \"status=$?\"; exec sleep 600";
    }
    // Quoted for the shell because the directory name contains a space.
    std::string projects() const { return "'" + tree.path("d/My Projects").string() + "'"; }
};

TEST_F(FileopenOptions, DirIsWhereTheDialogStarts) {
    // The script changes into c/, so finding D: on the screen shows that the argument, not the
    // working directory, decided the start.
    TmuxSession session(script(projects() + " > '" + tree.path("out.txt").string() + "'"));
    ASSERT_TRUE(session.waitFor("Verzeichnisse:")) << session.capture();
    ASSERT_TRUE(session.waitFor("D:\\MYPROJ~1")) << session.capture();
    // The list pads the name to eight characters before the dot, so NOTES is followed by three
    // blanks; the result below is written without them.
    EXPECT_NE(session.capture().find("NOTES   .TXT"), std::string::npos) << session.capture();
    session.sendKeys("Tab");
    session.sendKeys("Enter");
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
    EXPECT_EQ(tree.readFile("out.txt"), "D:\\MYPROJ~1\\NOTES.TXT\n");
}

TEST_F(FileopenOptions, AFileAsDirStartsInItsDirectoryWithItsNameInTheField) {
    struct Case {
        std::string arguments;
        std::string field;
        std::string listed;
        std::string unlisted;
    };
    const std::string notes = "'" + tree.path("d/My Projects/NOTES.TXT").string() + "'";
    // "nothing else" is text that the dialog does not show, so the check for an unlisted name
    // holds trivially in the first case. In the second the mask hides NOTES.TXT from the list
    // while the field still offers it.
    const std::vector<Case> cases = {
        {notes, "Dateiname: [NOTES.TXT_", "NOTES   .TXT", "nothing else"},
        // The mask stays the file list's; the field holds the file all the same.
        {"-m '*.DOC' " + notes, "Dateiname: [NOTES.TXT_", "PLAN    .DOC", "NOTES   .TXT"},
    };
    for (const Case& c : cases) {
        TmuxSession session(script(c.arguments + " > '" + tree.path("out.txt").string() + "'"));
        ASSERT_TRUE(session.waitFor(c.field)) << c.arguments << "\n" << session.capture();
        const std::string screen = session.capture();
        EXPECT_NE(screen.find("D:\\MYPROJ~1"), std::string::npos) << c.arguments << "\n" << screen;
        EXPECT_NE(screen.find(c.listed), std::string::npos) << c.arguments << "\n" << screen;
        EXPECT_EQ(screen.find(c.unlisted), std::string::npos) << c.arguments << "\n" << screen;
        // One Enter is enough here: the focus starts in the field, which already holds the file's
        // name.
        session.sendKeys("Enter");
        ASSERT_TRUE(session.waitFor("status=0")) << c.arguments << "\n" << session.capture();
        EXPECT_EQ(tree.readFile("out.txt"), "D:\\MYPROJ~1\\NOTES.TXT\n") << c.arguments;
    }
}

TEST_F(FileopenOptions, DotIsTheWorkingDirectory) {
    tree.writeFile("c/SUB/HERE.TXT");
    // Built by hand because script() changes into c/, and the dot has to mean c/SUB.
    TmuxSession session("cd '" + tree.path("c/SUB").string() + "' && DOSDRIVES='C=" +
                        tree.path("c").string() + "' TEMP='" + tree.path("c/TMP").string() +
                        "' LANG=C.UTF-8 '" + FILEOPEN_BINARY + "' .; exec sleep 600");
    ASSERT_TRUE(session.waitFor("C:\\SUB")) << session.capture();
    EXPECT_NE(session.capture().find("HERE    .TXT"), std::string::npos) << session.capture();
}

TEST_F(FileopenOptions, MaskAndTitleShowAndOnlyMatchingFilesAreListed) {
    TmuxSession session(script(projects() + " --mask '*.txt' --title 'Textdatei'"));
    ASSERT_TRUE(session.waitFor("Verzeichnisse:")) << session.capture();
    const std::string screen = session.capture();
    EXPECT_NE(screen.find("Textdatei"), std::string::npos) << screen;
    // The given title replaces the default one instead of being added to it.
    EXPECT_EQ(screen.find("Datei öffnen"), std::string::npos) << screen;
    // The mask was given in lower case and is expected in capitals, as DOS names are.
    EXPECT_NE(screen.find("Dateiname: [*.TXT"), std::string::npos) << screen;
    EXPECT_NE(screen.find("NOTES   .TXT"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("PLAN"), std::string::npos) << screen;
}

TEST_F(FileopenOptions, InTheCLocaleAUtf8TitleIsTakenAndDrawnWithLookAlikes) {
    const std::string c = tree.path("c").string();
    // Leaves LANG out; the loop sets LC_ALL, which overrides the other locale variables, including
    // any that the session inherits.
    const std::string settings = "cd '" + c + "' && DOSDRIVES='C=" + c + "' TEMP='" + c + "/TMP'";
    // C3 B6 is "ö" in UTF-8. The literal is split after it because the f that follows is a
    // hexadecimal digit and would be read as part of the escape.
    const std::string run = std::string(" '") + FILEOPEN_BINARY +
                            "' --title='Text \xC3\xB6"
                            "ffnen'; echo \"status=$?\"; exec sleep 600";
    for (const std::string locale : {"C", "POSIX"}) {
        std::string script = settings;
        script += " LC_ALL=" + locale;
        script += run;
        TmuxSession session(script);
        ASSERT_TRUE(session.waitFor("Dateiname:")) << locale << "\n" << session.capture();
        const std::vector<std::string> lines = session.captureLines();
        ASSERT_GE(lines.size(), 2U);
        // Compares the whole second row, so the look-alike o must take exactly one cell and leave
        // the title where it belongs.
        EXPECT_EQ(lines[1], std::string(33, ' ') + "Text offnen") << locale << "\n"
                                                                  << session.capture();
        session.sendKeys("Escape");
        ASSERT_TRUE(session.waitFor("status=0")) << locale << "\n" << session.capture();
    }
}

TEST_F(FileopenOptions, Print0EndsTheResultWithANul) {
    // od turns the NUL into the visible text \0. It is also last in the pipeline, so the status
    // line appears only after od.txt has been written.
    TmuxSession session(
        script(projects() + " -0 | od -An -c > '" + tree.path("od.txt").string() + "'"));
    ASSERT_TRUE(session.waitFor("NOTES   .TXT")) << session.capture();
    session.sendKeys("Tab");
    session.sendKeys("Enter");
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
    std::string od = tree.readFile("od.txt");
    // od puts blanks between the bytes and starts a new line after 16 of them; the result has 22
    // with its NUL. Removing both gives one string to compare.
    od.erase(std::remove_if(od.begin(), od.end(), [](char c) { return c == ' ' || c == '\n'; }),
             od.end());
    EXPECT_EQ(od, "D:\\MYPROJ~1\\NOTES.TXT\\0");
}

TEST_F(FileopenOptions, CancelStatusAndWhatACancelPrints) {
    struct Case {
        std::string arguments;
        std::string status;
        std::string output;
    };
    // A cancel normally prints an empty line, with --host-path too, but with -0 it prints nothing
    // at all. The cases also cover both ways of giving an option its value, and that a cancel
    // without --cancel-status ends with 0.
    const std::vector<Case> cases = {
        {"--cancel-status=1", "status=1", "\n"},
        {"--cancel-status 7 --host-path", "status=7", "\n"},
        {"-0", "status=0", ""},
    };
    for (const Case& c : cases) {
        TmuxSession session(script(c.arguments + " > '" + tree.path("out.txt").string() + "'"));
        ASSERT_TRUE(session.waitFor("Abbrechen")) << c.arguments << "\n" << session.capture();
        session.sendKeys("Escape");
        ASSERT_TRUE(session.waitFor(c.status)) << c.arguments << "\n" << session.capture();
        EXPECT_EQ(tree.readFile("out.txt"), c.output) << c.arguments;
    }
}

TEST_F(FileopenOptions, AResultThatCannotBeWrittenIsStatusOne) {
    // Writing to /dev/full fails as on a full disk. The dialog is not affected, as it does not go
    // through standard output, so the error shows up only once a file has been chosen.
    TmuxSession session(script("> /dev/full 2> '" + tree.path("err.txt").string() + "'"));
    ASSERT_TRUE(session.waitFor("ROOT    .TXT")) << session.capture();
    session.sendKeys("Tab");
    session.sendKeys("Enter");
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("status=1")) << session.capture();
    EXPECT_EQ(tree.readFile("err.txt"),
              "fileopen: cannot write the result to standard output: No space left on device\n");
}

TEST_F(FileopenOptions, AUsageErrorOrAnUnusableDirIsOneLineAndStatusTwoBeforeAnythingIsDrawn) {
    // A named pipe exists but is neither a directory nor a regular file, so it needs a message
    // other than the one for a missing name.
    ASSERT_EQ(mkfifo(tree.path("c/PIPE").c_str(), 0600), 0);
    const std::string existingFix = " (name an existing directory or file)";
    const std::string neither =
        " is neither a directory nor a regular file (name a directory, or a file to start in its "
        "directory)";
    // The message repeats the value of DOSDRIVES as script() sets it, so this text has to change
    // together with that method.
    const std::string drives =
        "DOSDRIVES=C=" + tree.path("c").string() + ";D=" + tree.path("d").string();
    const std::string onNone =
        " (start in a directory on one of them, or add a drive for it to DOSDRIVES)";
    struct Case {
        std::string arguments;
        std::string message;
    };
    // The relative names are looked up in c/, where script() runs the program. The root directory
    // contains the drives' directories but lies on none of them, so it is refused like any other
    // place outside.
    const std::vector<Case> cases = {
        {"--h",
         "fileopen: option '--h' is ambiguous: it may be --help or --host-path (try fileopen "
         "--help)"},
        {"''",
         "fileopen: DIR is an empty string (name a directory or a file, . for the working "
         "directory, or leave DIR out to start at the root of the current drive) (try fileopen "
         "--help)"},
        {"NOPE", "fileopen: 'NOPE' does not exist" + existingFix},
        {"ROOT.TXT/",
         "fileopen: 'ROOT.TXT/' leads through 'ROOT.TXT', which is not a directory" + existingFix},
        {"ROOT.TXT/X",
         "fileopen: 'ROOT.TXT/X' leads through 'ROOT.TXT', which is not a directory" + existingFix},
        {"/dev/null", "fileopen: '/dev/null'" + neither},
        {"PIPE", "fileopen: 'PIPE'" + neither},
        {"/", "fileopen: the directory '/' lies on none of the drives of " + drives + onNone},
        {"/etc/passwd",
         "fileopen: the directory of the file '/etc/passwd' lies on none of the drives of " +
             drives + onNone},
        // Control characters of the name reach the terminal as '?'.
        {"\"$(printf 'NO\\033[2JPE')\"", "fileopen: 'NO?[2JPE' does not exist" + existingFix},
        // So do bytes the locale cannot read.
        {"--title=\"$(printf 'bad\\377')\"",
         "fileopen: the title 'bad?' is not in the character set of the locale (try fileopen "
         "--help)"},
    };
    for (const Case& c : cases) {
        TmuxSession session(script(c.arguments + " 2> '" + tree.path("err.txt").string() + "'"));
        ASSERT_TRUE(session.waitFor("status=2")) << c.arguments << "\n" << session.capture();
        EXPECT_EQ(tree.readFile("err.txt"), c.message + "\n") << c.arguments;
        const std::string screen = session.capture();
        // With the status on the first row, neither a dialog nor an error message can have come
        // before it; the message itself went to err.txt.
        EXPECT_EQ(screen.substr(0, screen.find('\n')), "status=2") << "nothing drawn before it";
    }
}

TEST_F(FileopenOptions, ASmallTerminalShowsTheNoticeThenTheDialogWithTheKeysTypedMeanwhile) {
    TmuxSession session(script("> '" + tree.path("out.txt").string() + "'"), 60, 18);
    ASSERT_TRUE(session.waitFor("has 60x18")) << session.capture();
    std::string screen = session.capture();
    EXPECT_NE(screen.find("Terminal too small"), std::string::npos) << screen;
    EXPECT_NE(screen.find("needs 80x25"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Datei"), std::string::npos) << screen;
    // Three Backspaces remove the *.* the field starts with, although the field is not visible
    // yet.
    session.sendKeys("BSpace BSpace BSpace");
    session.sendKeys("root.txt", true);
    const std::string tmux = "tmux -S '" + session.directory() + "/socket' ";
    // Enlarges the window to exactly the size the notice asks for, so the smallest permitted
    // terminal is covered as well.
    ASSERT_EQ(std::system((tmux + "resize-window -x 80 -y 25").c_str()), 0);
    // The field holds only the new name, so both the erasing and the typing done during the notice
    // took effect in their order.
    ASSERT_TRUE(session.waitFor("Dateiname: [root.txt_")) << session.capture();
    EXPECT_EQ(session.capture().find("too small"), std::string::npos) << session.capture();
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
    EXPECT_EQ(tree.readFile("out.txt"), "C:\\ROOT.TXT\n");
}

TEST_F(FileopenOptions, EscAndCtrlCStillEndItWhileTheNoticeShows) {
    // 130 is 128 plus 2, the number of SIGINT, the usual shell status for a program ended by
    // Ctrl+C. The trap in script() is what lets the shell go on to report it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Escape", "status=0"},
        {"C-c", "status=130"},
    };
    for (const auto& [key, status] : cases) {
        TmuxSession session(script("> '" + tree.path("out.txt").string() + "'"), 40, 12);
        ASSERT_TRUE(session.waitFor("has 40x12")) << key << "\n" << session.capture();
        session.sendKeys(key);
        ASSERT_TRUE(session.waitFor(status)) << key << "\n" << session.capture();
    }
}

}  // namespace
}  // namespace fileopen::test
