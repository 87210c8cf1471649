// The terminal console in a real terminal: a small program draws a box, "ö" and
// coloured text through it, in tmux; the pane's characters and colours are read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/tmuxsession.h"

namespace fileopen::test {
namespace {

// One cell of the pane as tmux shows it: its character (UTF-8) and SGR colours.
struct PaneCell {
    std::string glyph;
    int foreground = -1;  // -1 the terminal's default, 8-15 the bright colours
    int background = -1;
    bool bold = false;
    bool reverse = false;
};

using PaneRow = std::vector<PaneCell>;

void applyRendition(const std::string& parameters, PaneCell& style) {
    std::vector<int> values;
    std::stringstream stream(parameters);
    for (std::string item; std::getline(stream, item, ';');) {
        values.push_back(item.empty() ? 0 : std::stoi(item));
    }
    if (values.empty()) {
        values.push_back(0);
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int value = values[i];
        if (value == 0) {
            style = PaneCell{};
        } else if (value == 1) {
            style.bold = true;
        } else if (value == 22) {
            style.bold = false;
        } else if (value == 7) {
            style.reverse = true;
        } else if (value == 27) {
            style.reverse = false;
        } else if (value >= 30 && value <= 37) {
            style.foreground = value - 30;
        } else if (value == 39) {
            style.foreground = -1;
        } else if (value >= 40 && value <= 47) {
            style.background = value - 40;
        } else if (value == 49) {
            style.background = -1;
        } else if (value >= 90 && value <= 97) {
            style.foreground = value - 90 + 8;
        } else if ((value == 38 || value == 48) && i + 2 < values.size() && values[i + 1] == 5) {
            (value == 38 ? style.foreground : style.background) = values[i + 2];
            i += 2;
        }
    }
}

// The rows of `capture-pane -p -e`, cell by cell.
std::vector<PaneRow> parsePane(const std::string& capture) {
    std::vector<PaneRow> rows(1);
    PaneCell style;
    for (std::size_t at = 0; at < capture.size();) {
        const auto byte = static_cast<unsigned char>(capture[at]);
        if (byte == '\n') {
            rows.emplace_back();
            ++at;
        } else if (byte == 0x1B && at + 1 < capture.size() && capture[at + 1] == '[') {
            const std::size_t end = capture.find('m', at + 2);
            if (end == std::string::npos) {
                break;
            }
            applyRendition(capture.substr(at + 2, end - at - 2), style);
            at = end + 1;
        } else if (byte == 0x0E || byte == 0x0F) {
            ++at;  // line-drawing set on and off
        } else {
            std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
            PaneCell cell = style;
            cell.glyph = capture.substr(at, length);
            rows.back().push_back(cell);
            at += length;
        }
    }
    return rows;
}

// Row and column 1-based, as on the program's screen.
const PaneCell& cellAt(const std::vector<PaneRow>& pane, int row, int column) {
    static const PaneCell missing{"(none)"};
    const auto r = static_cast<std::size_t>(row - 1);
    const auto c = static_cast<std::size_t>(column - 1);
    return r < pane.size() && c < pane[r].size() ? pane[r][c] : missing;
}

std::string repeated(const std::string& text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) {
        result += text;
    }
    return result;
}

// Runs the demo, then reports its exit status where the shell prompt would come.
// The script then stays alive: tmux scrolls a dead pane up one row for its notice.
std::string demoScript(const std::string& environment, const std::string& redirection = "") {
    return "env " + environment + " '" + CONSOLEDEMO_BINARY + "' " + redirection +
           "; echo \"[exit $?]\"; exec sleep 60";
}

struct LocaleCase {
    std::string name;
    std::string environment;
    // The box's lines as the pane shows them.
    std::string top;
    std::string title;
    std::string divider;
    std::string prompt;
    std::string bottom;
    bool lineDrawingSet;  // drawn with the terminal's own line-drawing characters
};

TEST(TerminalSmoke, BoxAndUmlautsShowInEachLocale) {
    const std::vector<LocaleCase> cases = {
        {"UTF-8", "LANG=C.UTF-8 TERM=tmux-256color", "  ┌" + repeated("─", 38) + "┐",
         "  │ Datei öffnen" + std::string(25, ' ') + "│", "  ├" + repeated("─", 38) + "┤",
         "  │ Taste drücken" + std::string(24, ' ') + "│", "  └" + repeated("─", 38) + "┘", false},
        {"C locale", "LANG=C.UTF-8 LC_ALL=C TERM=screen", "  l" + repeated("q", 38) + "k",
         "  x Datei offnen" + std::string(25, ' ') + "x", "  t" + repeated("q", 38) + "u",
         "  x Taste drucken" + std::string(24, ' ') + "x", "  m" + repeated("q", 38) + "j", true},
    };
    for (const LocaleCase& c : cases) {
        TmuxSession session(demoScript(c.environment));
        ASSERT_TRUE(session.waitFor("Datei ")) << c.name << "\n" << session.capture();
        const std::vector<std::string> shown = session.captureLines();
        ASSERT_GE(shown.size(), 8U) << c.name;
        EXPECT_EQ(shown[0], "") << c.name;
        EXPECT_EQ(shown[1], c.top) << c.name;
        EXPECT_EQ(shown[2], c.title) << c.name;
        EXPECT_EQ(shown[3], c.divider) << c.name;
        EXPECT_EQ(shown[6], c.prompt) << c.name;
        EXPECT_EQ(shown[7], c.bottom) << c.name;
        const bool shifted = session.capture(true).find(
                                 "\x0e"
                                 "l") != std::string::npos;
        EXPECT_EQ(shifted, c.lineDrawingSet) << c.name;
    }
}

struct ColourCase {
    std::string name;
    std::string term;
    // Text colour of the palette's 16 digits, as the terminal numbers them, and
    // whether they are bold.
    std::vector<int> digitColours;
    bool brightIsBold;
};

TEST(TerminalSmoke, PaletteColoursShowByMeaning) {
    // black blue green cyan red magenta brown grey, then the bright ones
    const std::vector<int> base = {0, 4, 2, 6, 1, 5, 3, 7};
    std::vector<int> eight = base;
    eight.insert(eight.end(), base.begin(), base.end());
    std::vector<int> sixteen = base;
    for (const int colour : base) {
        sixteen.push_back(colour + 8);
    }
    const std::vector<ColourCase> cases = {
        {"16 colours and more", "tmux-256color", sixteen, false},
        {"8 colours", "screen", eight, true},
    };
    for (const ColourCase& c : cases) {
        TmuxSession session(demoScript("LANG=C.UTF-8 TERM=" + c.term));
        ASSERT_TRUE(session.waitFor("Farben:")) << c.name << "\n" << session.capture();
        const std::vector<PaneRow> pane = parsePane(session.capture(true));

        const PaneCell& title = cellAt(pane, 3, 5);  // "Datei öffnen": text 0 on 3
        EXPECT_EQ(title.glyph, "D") << c.name;
        EXPECT_EQ(title.foreground, 0) << c.name;
        EXPECT_EQ(title.background, 6) << c.name << ": cyan";
        EXPECT_FALSE(title.bold) << c.name;

        const PaneCell& frame = cellAt(pane, 3, 3);  // the frame: text 0 on 7
        EXPECT_EQ(frame.glyph, "│") << c.name;
        EXPECT_EQ(frame.foreground, 0) << c.name;
        EXPECT_EQ(frame.background, 7) << c.name;

        const PaneCell& highlighted = cellAt(pane, 5, 5);  // bright white on grey
        EXPECT_EQ(highlighted.glyph, "H") << c.name;
        EXPECT_EQ(highlighted.foreground, c.brightIsBold ? 7 : 15) << c.name;
        EXPECT_EQ(highlighted.background, 7) << c.name;
        EXPECT_EQ(highlighted.bold, c.brightIsBold) << c.name;

        for (int colour = 0; colour < 16; ++colour) {
            const PaneCell& digit = cellAt(pane, 6, 13 + colour);
            EXPECT_EQ(digit.glyph, std::string(1, "0123456789ABCDEF"[colour])) << c.name;
            EXPECT_EQ(digit.foreground, c.digitColours[colour]) << c.name << ", colour " << colour;
            EXPECT_EQ(digit.background, colour == 0 ? 7 : 0) << c.name << ", colour " << colour;
            EXPECT_EQ(digit.bold, c.brightIsBold && colour >= 8) << c.name << ", colour " << colour;
        }
    }
}

TEST(TerminalSmoke, KeysArriveAsKeyStrings) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Up", "key: 0 72"},   {"Escape", "key: 27"},     {"Home", "key: 0 71"},
        {"End", "key: 0 79"},  {"BTab", "key: 0 15"},     {"Enter", "key: 13"},
        {"BSpace", "key: 8"},  {"F1", "key: 0 59"},       {"F12", "key: 0 134"},
        {"S-F1", "key: 0 84"}, {"PageDown", "key: 0 81"},
    };
    for (const auto& [key, expected] : cases) {
        TmuxSession session(demoScript("LANG=C.UTF-8"));
        ASSERT_TRUE(session.waitFor("Taste")) << key << "\n" << session.capture();
        session.sendKeys(key);
        ASSERT_TRUE(session.waitFor("[exit 0]")) << key << "\n" << session.capture();
        EXPECT_EQ(session.captureLines()[0], expected) << key;
    }
}

TEST(TerminalSmoke, TypedUmlautArrivesAsItsCodePageByte) {
    TmuxSession session(demoScript("LANG=C.UTF-8"));
    ASSERT_TRUE(session.waitFor("Taste")) << session.capture();
    session.sendKeys("ö", true);
    ASSERT_TRUE(session.waitFor("[exit 0]")) << session.capture();
    EXPECT_EQ(session.captureLines()[0], "key: 148");
}

TEST(TerminalSmoke, TheFinalScreenStaysWithThePromptBelowIt) {
    TmuxSession session(demoScript("LANG=C.UTF-8"));
    ASSERT_TRUE(session.waitFor("Taste")) << session.capture();
    session.sendKeys("a", true);
    ASSERT_TRUE(session.waitFor("[exit 0]")) << session.capture();
    const std::vector<std::string> shown = session.captureLines();
    ASSERT_GE(shown.size(), 2U);
    EXPECT_EQ(shown[0], "key: 97");
    EXPECT_EQ(shown[1], "[exit 0]") << "the next output starts at the model's cursor";
    EXPECT_EQ(session.capture().find("Datei"), std::string::npos) << "the box is gone";
}

TEST(TerminalSmoke, WithOutputCapturedTheScreenUsesTheTerminalAndIsRestored) {
    TmuxSession session("echo before; " +
                        demoScript("LANG=C.UTF-8", "> \"$(dirname \"$0\")/key.txt\""));
    ASSERT_TRUE(session.waitFor("Datei öffnen")) << session.capture();
    session.sendKeys("Down");
    ASSERT_TRUE(session.waitFor("[exit 0]")) << session.capture();
    const std::vector<std::string> shown = session.captureLines();
    ASSERT_GE(shown.size(), 2U);
    EXPECT_EQ(shown[0], "before") << "the terminal shows what it showed before";
    EXPECT_EQ(shown[1], "[exit 0]");
    // The script writes the captured output next to itself.
    std::ifstream output(session.directory() + "/key.txt");
    std::string printed;
    std::getline(output, printed);
    EXPECT_EQ(printed, "key: 0 80");
}

TEST(TerminalSmoke, ASmallTerminalShowsTheSizeItNeedsAndRecovers) {
    TmuxSession session(demoScript("LANG=C.UTF-8"));
    ASSERT_TRUE(session.waitFor("Farben:")) << session.capture();
    const std::string tmux = "tmux -S '" + session.directory() + "/socket' ";
    ASSERT_EQ(std::system((tmux + "resize-window -x 20 -y 6").c_str()), 0);
    ASSERT_TRUE(session.waitFor("has 20x6")) << session.capture();
    std::vector<std::string> shown = session.captureLines();
    ASSERT_GE(shown.size(), 4U);
    EXPECT_EQ(shown[0], "");
    EXPECT_EQ(shown[1], " Terminal too small");
    EXPECT_EQ(shown[2], "    needs 80x25");
    EXPECT_EQ(shown[3], "      has 20x6");
    EXPECT_EQ(session.capture().find("Datei"), std::string::npos) << "nothing of the screen";
    ASSERT_EQ(std::system((tmux + "resize-window -x 80 -y 25").c_str()), 0);
    ASSERT_TRUE(session.waitFor("Taste drücken")) << session.capture();
    shown = session.captureLines();
    ASSERT_GE(shown.size(), 8U);
    EXPECT_EQ(shown[1], "  ┌" + repeated("─", 38) + "┐");
    EXPECT_EQ(shown[7], "  └" + repeated("─", 38) + "┘");
    EXPECT_EQ(session.capture().find("too small"), std::string::npos) << "the notice is gone";
}

TEST(TerminalSmoke, NoColorDrawsWithoutColoursAndKeepsHighlightsVisible) {
    TmuxSession session(demoScript("LANG=C.UTF-8 TERM=tmux-256color NO_COLOR=1"));
    ASSERT_TRUE(session.waitFor("Farben:")) << session.capture();
    const std::vector<PaneRow> pane = parsePane(session.capture(true));
    for (std::size_t row = 0; row < pane.size(); ++row) {
        for (std::size_t column = 0; column < pane[row].size(); ++column) {
            EXPECT_EQ(pane[row][column].foreground, -1) << row + 1 << ", " << column + 1;
            EXPECT_EQ(pane[row][column].background, -1) << row + 1 << ", " << column + 1;
        }
    }
    const PaneCell& frame = cellAt(pane, 3, 3);  // text 0 on 7: reversed
    EXPECT_TRUE(frame.reverse);
    EXPECT_FALSE(frame.bold);
    const PaneCell& highlighted = cellAt(pane, 5, 5);  // text 15 on 7: reversed and bold
    EXPECT_EQ(highlighted.glyph, "H");
    EXPECT_TRUE(highlighted.reverse);
    EXPECT_TRUE(highlighted.bold);
    const PaneCell& plain = cellAt(pane, 6, 14);  // text 1 on 0: neither
    EXPECT_FALSE(plain.reverse);
    EXPECT_FALSE(plain.bold);
}

TEST(TerminalSmoke, WithoutATerminalTheProgramSaysSo) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "fileopen-noterm-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string errors = pattern + "/errors.txt";
    const std::string command = std::string("setsid -w '") + CONSOLEDEMO_BINARY +
                                "' < /dev/null > /dev/null 2> '" + errors + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream stream(errors);
    std::string message;
    std::getline(stream, message);
    EXPECT_EQ(message,
              "consoledemo: no terminal: neither standard input nor standard output is a "
              "terminal, and there is no controlling terminal (run it in a terminal, or with one "
              "on standard input or output)");
    fs::remove_all(pattern);
}

}  // namespace
}  // namespace fileopen::test
