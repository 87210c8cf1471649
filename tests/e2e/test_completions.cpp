// The shell completions of both programs: each script loads in its shell (bash,
// zsh, fish) and offers exactly the options the program's --help lists, and what
// fileopen's DIR and doscmd's command words take.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/tmuxsession.h"
#include "support/fixturetree.h"
#include "support/shell.h"

namespace fileopen::test {
namespace {

using Offers = std::set<std::string>;

const std::string completions = FILEOPEN_COMPLETIONS_DIR;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The options a program's --help lists: the words that start with '-' where a line
// of its option list begins ("  -m, --mask=MASK  ..."), without their values.
Offers helpOptions(const std::string& binary) {
    Offers options;
    const std::regex optionLine("^ {2,6}(-.*?)(  |$)");
    const std::regex word("(^|[ ,])(--?[A-Za-z0-9][A-Za-z0-9-]*)");
    for (const std::string& line : linesOf(runShell(shellQuoted(binary) + " --help").output)) {
        std::smatch found;
        if (!std::regex_search(line, found, optionLine)) {
            continue;
        }
        const std::string part = found[1];
        for (auto it = std::sregex_iterator(part.begin(), part.end(), word);
             it != std::sregex_iterator(); ++it) {
            options.insert((*it)[2]);
        }
    }
    return options;
}

// Only the words that start as `prefix` does.
Offers startingWith(const Offers& offers, const std::string& prefix) {
    Offers chosen;
    for (const std::string& offer : offers) {
        if (offer.rfind(prefix, 0) == 0) {
            chosen.insert(offer);
        }
    }
    return chosen;
}

// An offer as the comparison takes it: without the "=" after an option (bash
// offers "--mask=", so that the value follows at once) and the "/" after a
// directory (which bash's readline adds itself).
std::string normalised(std::string offer) {
    if (!offer.empty() && (offer.back() == '=' || offer.back() == '/')) {
        offer.pop_back();
    }
    return offer;
}

std::string shown(const Offers& offers) {
    std::string text;
    for (const std::string& offer : offers) {
        text += " [" + offer + "]";
    }
    return text;
}

// Whether the shell is installed. tools/setup test installs zsh and fish; where
// one is missing its test is skipped, but not under CI, which must run them all.
bool shellInstalled(const std::string& shell) {
    return runShell("command -v " + shell + " 2>/dev/null").output.find(shell) != std::string::npos;
}

bool underCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0';
}

// A line typed up to the cursor after the program's name, and what the shell
// should offer there.
struct Case {
    std::string program;
    std::vector<std::string> words;  // the last is the word at the cursor
    Offers offers;                   // as normalised() gives them
};

class Completions : public ::testing::Test {
  protected:
    FixtureTree tree;

    void SetUp() override {
        tree.writeFile("work/NOTES.TXT");
        tree.writeFile("work/My Docs/report.txt");
    }

    // What each program's completion must offer, in every shell.
    static std::vector<Case> cases() {
        const Offers fileopenOptions = helpOptions(FILEOPEN_BINARY);
        const Offers doscmdOptions = helpOptions(DOSCMD_BINARY);
        EXPECT_EQ(fileopenOptions.size(), 15U) << shown(fileopenOptions);
        EXPECT_EQ(doscmdOptions.size(), 4U) << shown(doscmdOptions);
        return {
            {"fileopen", {"-"}, fileopenOptions},
            {"fileopen", {"--"}, startingWith(fileopenOptions, "--")},
            {"fileopen", {"--ho"}, {"--host-path"}},
            {"fileopen", {"--lo"}, {"--long-names"}},
            {"fileopen", {"NO"}, {"NOTES.TXT"}},
            {"fileopen", {"-0", "My"}, {"My Docs"}},
            {"doscmd", {"-"}, doscmdOptions},
            {"doscmd", {"--"}, startingWith(doscmdOptions, "--")},
            {"doscmd", {""}, {"CD", "CHDIR", "DIR"}},
            {"doscmd", {"DIR", "/A"}, {"/A", "/AD", "/A-D", "/AH", "/A-H"}},
            {"doscmd", {"--host", "C:", ""}, {}},  // --host runs no command
        };
    }
};

std::string describe(const Case& c) {
    std::string line = c.program;
    for (const std::string& word : c.words) {
        line += " " + word;
    }
    return "'" + line + "'";
}

TEST_F(Completions, BashOffersTheOptionsDirAndTheCommands) {
    tree.writeFile("complete.sh",
                   "source \"$1\"; program=$2; shift 2\n"
                   "function=$(complete -p \"$program\" | sed -n 's/.*-F \\([^ ]*\\) .*/\\1/p')\n"
                   "COMP_WORDS=(\"$program\" \"$@\"); COMP_CWORD=$#\n"
                   "\"$function\"; printf '%s\\n' \"${COMPREPLY[@]}\"\n");
    for (const Case& c : cases()) {
        std::string command =
            "cd " + shellQuoted(tree.path("work").string()) + " && bash --norc --noprofile " +
            shellQuoted(tree.path("complete.sh").string()) + " " +
            shellQuoted(completions + "/" + c.program + ".bash") + " " + c.program;
        for (const std::string& word : c.words) {
            command += " " + shellQuoted(word);
        }
        Offers offers;
        for (const std::string& line : linesOf(runShell(command + " 2>&1").output)) {
            if (!line.empty()) {
                offers.insert(normalised(line));
            }
        }
        EXPECT_EQ(shown(offers), shown(c.offers)) << describe(c);
    }
}

TEST_F(Completions, FishOffersTheOptionsDirAndTheCommands) {
    if (!shellInstalled("fish")) {
        ASSERT_FALSE(underCi()) << "fish is not installed (tools/setup test installs it)";
        GTEST_SKIP() << "fish is not installed (tools/setup test installs it)";
    }
    for (const Case& c : cases()) {
        std::string line = c.program;
        for (const std::string& word : c.words) {
            line += " " + word;
        }
        const std::string command =
            "cd " + shellQuoted(tree.path("work").string()) +
            " && HOME=" + shellQuoted(tree.root().string()) + " fish --no-config -c " +
            shellQuoted("source " + shellQuoted(completions + "/" + c.program + ".fish") +
                        "; complete -C " + shellQuoted(line));
        Offers offers;
        for (const std::string& offer : linesOf(runShell(command + " 2>&1").output)) {
            offers.insert(
                normalised(offer.substr(0, offer.find('\t'))));  // without its description
        }
        EXPECT_EQ(shown(offers), shown(c.offers)) << describe(c);
    }
}

// zsh completes only at its own prompt: it runs in a terminal, the line is typed
// and Tab pressed. One match completes the word on the line; more are listed
// below it.
Offers zshOffers(const std::vector<std::string>& screen, const std::string& line,
                 const std::string& lastWord) {
    Offers offers;
    const std::string prompt = "% ";
    const std::string typed = screen.empty() ? "" : screen[0].substr(prompt.size());
    if (typed != line && typed.size() > line.size() - lastWord.size()) {
        std::string word;  // the completed word, its backslash escapes undone
        for (std::size_t i = line.size() - lastWord.size(); i < typed.size(); ++i) {
            if (typed[i] == '\\' && i + 1 < typed.size()) {
                ++i;
            }
            word += typed[i];
        }
        offers.insert(normalised(word.back() == ' ' ? word.substr(0, word.size() - 1) : word));
    }
    for (std::size_t row = 1; row < screen.size(); ++row) {
        std::istringstream entries(screen[row].substr(0, screen[row].find(" -- ")));
        for (std::string word; entries >> word;) {
            offers.insert(normalised(word));
        }
    }
    return offers;
}

TEST_F(Completions, ZshOffersTheOptionsDirAndTheCommands) {
    if (!shellInstalled("zsh")) {
        ASSERT_FALSE(underCi()) << "zsh is not installed (tools/setup test installs it)";
        GTEST_SKIP() << "zsh is not installed (tools/setup test installs it)";
    }
    TmuxSession session("cd " + shellQuoted(tree.path("work").string()) +
                            " && HOME=" + shellQuoted(tree.root().string()) + " exec zsh -f",
                        100, 30);
    // zsh's own prompt first: keys typed before it may be discarded.
    for (int attempt = 0;
         attempt < 50 && session.capture().find_first_not_of(" \n") == std::string::npos;
         ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    session.sendKeys("PS1='%% '; fpath=(" + shellQuoted(completions) +
                         " $fpath); autoload -Uz compinit; compinit -u -D; print ready-$((6*7))",
                     true);
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("ready-42")) << session.capture();
    for (const Case& c : cases()) {
        session.sendKeys("C-c");
        session.sendKeys("clear", true);
        session.sendKeys("Enter");
        const auto promptAlone = [&session] {
            const std::vector<std::string> lines = session.captureLines();
            return std::count_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return !l.empty(); }) == 1 &&
                   lines[0] == "%";
        };
        for (int attempt = 0; attempt < 50 && !promptAlone(); ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_TRUE(promptAlone()) << session.capture();
        std::string line = c.program;
        for (const std::string& word : c.words) {
            line += " " + word;
        }
        session.sendKeys(line, true);
        // The pane's lines come without their trailing blanks.
        ASSERT_TRUE(session.waitFor("% " + line.substr(0, line.find_last_not_of(' ') + 1)))
            << session.capture();
        const std::string typed = session.capture();
        session.sendKeys("Tab");
        // The first answer to Tab (on a busy machine zsh may take a while to load
        // its completion functions), then what the screen settles on: the same
        // twice, a few tenths of a second apart.
        std::string now = session.capture();
        for (int attempt = 0; attempt < 50 && now == typed; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            now = session.capture();
        }
        std::string before;
        for (int attempt = 0; attempt < 30 && (now != before || attempt < 3); ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            before = now;
            now = session.capture();
        }
        const Offers offers = zshOffers(session.captureLines(), line, c.words.back());
        EXPECT_EQ(shown(offers), shown(c.offers)) << describe(c) << "\n" << now;
    }
}

}  // namespace
}  // namespace fileopen::test
