// doscmd and fileopen from the shell: options, output and exit statuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e/tmuxsession.h"
#include "support/fixturetree.h"

namespace fileopen::test {
namespace {

struct ShellRun {
    int status = -1;
    std::string output;  // standard output
};

ShellRun runShell(const std::string& command) {
    ShellRun run;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.output.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(DoscmdProgram, OptionsAndCommands) {
    FixtureTree tree;
    tree.writeFile("c/Some Dir/long file name.txt", "x");
    tree.writeFile("c/readme.txt", "hello");
    const std::string doscmd =
        "DOSDRIVES='C=" + tree.path("c").string() + "' '" + DOSCMD_BINARY + "' ";
    struct Case {
        std::string arguments;
        int status;
        std::string output;
    };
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
        {"FORMAT C:", 0, "Bad command or file name\n"},
    };
    for (const Case& c : cases) {
        const ShellRun run = runShell(doscmd + c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments;
        EXPECT_EQ(run.output, c.output) << c.arguments;
    }
    const ShellRun help = runShell(doscmd + "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("Usage: doscmd", 0), 0u) << help.output;
}

TEST(DoscmdProgram, ReadsCommandLinesFromStandardInput) {
    FixtureTree tree;
    tree.writeFile("c/SUB/FILE.TXT");
    const ShellRun run =
        runShell("printf 'CD SUB\\nCD\\nDIR /B\\nEXIT\\nCD ..\\n' | DOSDRIVES='C=" +
                 tree.path("c").string() + "' '" + DOSCMD_BINARY + "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "C:\\SUB\nFILE.TXT\n");
}

TEST(FileopenProgramOptions, HostPathPrintsTheHostFile) {
    FixtureTree tree;
    tree.makeDirectory("c/TMP");
    tree.writeFile("c/Notes about it.txt", "n");
    const std::string c = tree.path("c").string();
    TmuxSession session("cd '" + c + "' && DOSDRIVES='C=" + c + "' TEMP='" + c +
                        "/TMP' LANG=C.UTF-8 '" + FILEOPEN_BINARY + "' --host-path > '" +
                        tree.path("out.txt").string() + "'; echo \"status=$?\"; exec sleep 600");
    ASSERT_TRUE(session.waitFor("NOTESA~1.TXT")) << session.capture();
    session.sendKeys("Tab");
    session.sendKeys("Enter");
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
    EXPECT_EQ(tree.readFile("out.txt"), c + "/Notes about it.txt\n");
}

}  // namespace
}  // namespace fileopen::test
