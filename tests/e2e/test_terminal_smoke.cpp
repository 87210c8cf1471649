// The terminal console in a real terminal: a small program draws a box, "ö" and
// coloured text through it, in tmux; the pane's characters and colours are read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/libraryterminal.h"
#include "e2e/panecells.h"
#include "e2e/tmuxsession.h"

namespace fileopen::test {
namespace {

// Counts copies, not bytes: "─" takes three bytes in UTF-8, so 38 copies are 114 bytes and still
// 38 columns. A count of zero or less gives an empty string.
std::string repeated(const std::string& text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) {
        result += text;
    }
    return result;
}

// Runs the demo, then reports its exit status where the shell prompt would come.
// The script then stays alive: tmux scrolls a dead pane up one row for its notice.
std::string demoScript(const std::string& environment, const std::string& redirection = "",
                       const std::string& arguments = "") {
    // Only the program's path is quoted. The environment, arguments and redirection stay bare so
    // that the shell splits them: "LANG=C LC_ALL=C TERM=xterm" reaches env as three settings. env
    // replaces itself with the program, so $? is the program's own status.
    return "env " + environment + " '" + CONSOLEDEMO_BINARY + "' " + arguments + " " + redirection +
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
    // Such lines reach the plain capture as the letters l, q, k, x, t, u, m and j.
    bool lineDrawingSet;  // drawn with the terminal's own line-drawing characters
};

TEST(TerminalSmoke, BoxAndUmlautsShowInEachLocale) {
    // Each line is two blanks and a box 40 columns wide, 38 of them inside. The title fills these
    // as one blank, 12 characters and 25 blanks, the prompt as one blank, 13 characters and 24
    // blanks. In the C locale ö and ü lose their dots but keep their one column, so the counts
    // stay the same.
    const std::vector<LocaleCase> cases = {
        {"UTF-8", "LANG=C.UTF-8 TERM=tmux-256color", "  ┌" + repeated("─", 38) + "┐",
         "  │ Datei öffnen" + std::string(25, ' ') + "│", "  ├" + repeated("─", 38) + "┤",
         "  │ Taste drücken" + std::string(24, ' ') + "│", "  └" + repeated("─", 38) + "┘", false},
        {"C locale", "LANG=C.UTF-8 LC_ALL=C TERM=screen", "  l" + repeated("q", 38) + "k",
         "  x Datei offnen" + std::string(25, ' ') + "x", "  t" + repeated("q", 38) + "u",
         "  x Taste drucken" + std::string(24, ' ') + "x", "  m" + repeated("q", 38) + "j", true},
        // xterm's set lacks the shade and the block, which the box does not use.
        {"C locale on xterm", "LANG=C LC_ALL=C TERM=xterm", "  l" + repeated("q", 38) + "k",
         "  x Datei offnen" + std::string(25, ' ') + "x", "  t" + repeated("q", 38) + "u",
         "  x Taste drucken" + std::string(24, ' ') + "x", "  m" + repeated("q", 38) + "j", true},
    };
    for (const LocaleCase& c : cases) {
        TmuxSession session(demoScript(c.environment));
        // "Datei " is the part of the title before the umlaut, so the same text serves all the
        // locales.
        ASSERT_TRUE(session.waitFor("Datei ")) << c.name << "\n" << session.capture();
        const std::vector<std::string> shown = session.captureLines();
        // The highest index read below is 7, so fewer than eight lines must end the test here.
        ASSERT_GE(shown.size(), 8U) << c.name;
        EXPECT_EQ(shown[0], "") << c.name;
        EXPECT_EQ(shown[1], c.top) << c.name;
        EXPECT_EQ(shown[2], c.title) << c.name;
        EXPECT_EQ(shown[3], c.divider) << c.name;
        EXPECT_EQ(shown[6], c.prompt) << c.name;
        EXPECT_EQ(shown[7], c.bottom) << c.name;
        // In plain text a drawn corner and a printed letter l look alike. The capture with escapes
        // keeps the shift-out byte, 0x0E, that switches to the line-drawing set; directly before
        // the l of the top left corner it proves that a line was drawn.
        const bool shifted = session.capture(true).find(
                                 "\x0e"
                                 "l") != std::string::npos;
        EXPECT_EQ(shifted, c.lineDrawingSet) << c.name;
    }
}

struct ColourCase {
    std::string name;
    std::string environment;
    std::string arguments;
    // The pane's colour for each palette colour, and whether bright text is bold.
    std::vector<int> colours;
    // With eight colours a bright colour has the same number as its dark one, and bold alone tells
    // them apart.
    bool brightIsBold;
};

TEST(TerminalSmoke, PaletteColoursShowAsEachTerminalTakesThem) {
    // black blue green cyan red magenta brown grey, then the bright ones
    const std::vector<int> base = {0, 4, 2, 6, 1, 5, 3, 7};
    // The position is the palette's number and the value the terminal's, which counts red as 1 and
    // blue as 4. The bright half repeats the dark one here: bright blue, palette 9, is 4 again,
    // just as blue, palette 1.
    std::vector<int> eight = base;
    eight.insert(eight.end(), base.begin(), base.end());
    std::vector<int> sixteen = base;
    // With sixteen colours the bright half lies 8 higher: palette 9 becomes 4 + 8 = 12, palette 14
    // becomes 3 + 8 = 11.
    for (const int colour : base) {
        sixteen.push_back(colour + 8);
    }
    // The DOS palette, #000000 #0000AA ... #FFFFFF, and its nearest in the
    // 256-colour table.
    const std::vector<int> rgb = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                  0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                  0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    std::vector<int> exact;
    exact.reserve(rgb.size());
    for (const int colour : rgb) {
        exact.push_back(exactColour(colour));
    }
    // The colour cube starts at 16 and counts 36 for a step of red, 6 of green, 1 of blue. #AA5500
    // is nearest to the steps 3, 1, 0: 16 + 108 + 6 = 130. The greys start at 232 with level 8 and
    // rise by 10, so #AAAAAA (170) is nearest to 248, level 168.
    const std::vector<int> table = {16,  19, 34, 37, 124, 127, 130, 248,
                                    240, 63, 83, 87, 203, 207, 227, 231};
    // Made once, before the cases, because the last two take their environment from it.
    const LibraryTerminal library;
    ASSERT_TRUE(library.compiled()) << "tic could not compile the test terminal";
    const std::vector<ColourCase> cases = {
        {"256 colours", "TERM=tmux-256color", "", table, false},
        {"COLORTERM=truecolor", "TERM=tmux-256color COLORTERM=truecolor", "", exact, false},
        {"COLORTERM=24bit on xterm", "TERM=xterm COLORTERM=24bit", "", exact, false},
        {"the terminal's own", "TERM=tmux-256color", "--terminal-colours", sixteen, false},
        {"8 colours", "TERM=screen", "", eight, true},
        {"xterm: 8 colours", "TERM=xterm", "", eight, true},
        {"colour pairs of 256", library.environment(), "", table, false},
        {"colour pairs of the own 16", library.environment(), "--terminal-colours", sixteen, false},
    };
    for (const ColourCase& c : cases) {
        // A new session for each case, since the terminal type and the arguments are fixed when
        // the program starts.
        TmuxSession session(demoScript("LANG=C.UTF-8 " + c.environment, "", c.arguments));
        ASSERT_TRUE(session.waitFor("Farben:")) << c.name << "\n" << session.capture();
        // The escapes are needed here: without them the capture has characters but no colours.
        const std::vector<PaneRow> pane = parsePane(session.capture(true));

        // Rows and columns count from 1: the title is on the third line, after two blanks, the
        // frame and one blank.
        const PaneCell& title = cellAt(pane, 3, 5);  // "Datei öffnen": text 0 on 3
        EXPECT_EQ(title.glyph, "D") << c.name;
        EXPECT_EQ(title.foreground, c.colours[0]) << c.name;
        EXPECT_EQ(title.background, c.colours[3]) << c.name << ": cyan";
        EXPECT_FALSE(title.bold) << c.name;

        const PaneCell& frame = cellAt(pane, 3, 3);  // the frame: text 0 on 7
        EXPECT_EQ(frame.glyph, "│") << c.name;
        EXPECT_EQ(frame.foreground, c.colours[0]) << c.name;
        EXPECT_EQ(frame.background, c.colours[7]) << c.name;

        const PaneCell& highlighted = cellAt(pane, 5, 5);  // bright white on grey
        EXPECT_EQ(highlighted.glyph, "H") << c.name;
        EXPECT_EQ(highlighted.foreground, c.colours[15]) << c.name;
        EXPECT_EQ(highlighted.background, c.colours[7]) << c.name;
        EXPECT_EQ(highlighted.bold, c.brightIsBold) << c.name;

        for (int colour = 0; colour < 16; ++colour) {
            // The sixteen digits stand side by side, 0 in column 13 and F in column 28, each in
            // the colour it names.
            const PaneCell& digit = cellAt(pane, 6, 13 + colour);
            EXPECT_EQ(digit.glyph, std::string(1, "0123456789ABCDEF"[colour])) << c.name;
            EXPECT_EQ(digit.foreground, c.colours[colour]) << c.name << ", colour " << colour;
            // Digit 0 is black and would vanish on the black behind the others, so it is expected
            // on grey, palette 7.
            EXPECT_EQ(digit.background, c.colours[colour == 0 ? 7 : 0])
                << c.name << ", colour " << colour;
            EXPECT_EQ(digit.bold, c.brightIsBold && colour >= 8) << c.name << ", colour " << colour;
        }
    }
}

// Through the terminal library's colour pairs too a larger terminal shows the screen
// in its middle, on the palette's black.
TEST(TerminalSmoke, ColourPairsCentreTheScreenOnBlack) {
    const LibraryTerminal library;
    ASSERT_TRUE(library.compiled()) << "tic could not compile the test terminal";
    TmuxSession session(demoScript("LANG=C.UTF-8 " + library.environment()), 100, 30);
    ASSERT_TRUE(session.waitFor("Farben:")) << session.capture();
    // The margins are blanks at the ends of lines and whole blank rows, which the ordinary capture
    // leaves out; captureCells() keeps them.
    const std::vector<PaneRow> pane = parsePane(session.captureCells());
    // 100x30 leaves 20 columns and 5 rows over for a screen of 80x25: 10 columns go to the left
    // and 2 rows above, the odd row below. Row 3, column 3 of the screen is therefore row 5,
    // column 13 of the pane.
    const PaneCell& frame = cellAt(pane, 2 + 3, 10 + 3);  // the frame's line on row 3
    EXPECT_EQ(frame.glyph, "│");
    // 16 and 248 are the nearest table colours of the palette's black and grey.
    EXPECT_EQ(frame.foreground, 16);
    EXPECT_EQ(frame.background, 248);
    // The screen covers rows 3 to 27 and columns 11 to 90. Four of the points touch it from
    // outside, one on each side, so a shift by a single cell is noticed; the other two are corners
    // of the pane.
    for (const auto& [row, column] :
         std::vector<std::pair<int, int>>{{1, 1}, {2, 50}, {5, 10}, {5, 91}, {28, 50}, {30, 100}}) {
        EXPECT_EQ(cellAt(pane, row, column).glyph, " ") << row << "," << column;
        EXPECT_EQ(cellAt(pane, row, column).background, 16) << row << "," << column;
    }
}

// A key with a character arrives as one number, Enter as 13. A key without one arrives as 0 and a
// second number that names the key: Up is 0 72, F1 is 0 59, and with Shift F1 is 0 84.
TEST(TerminalSmoke, KeysArriveAsKeyStrings) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Up", "key: 0 72"},   {"Escape", "key: 27"},     {"Home", "key: 0 71"},
        {"End", "key: 0 79"},  {"BTab", "key: 0 15"},     {"Enter", "key: 13"},
        {"BSpace", "key: 8"},  {"F1", "key: 0 59"},       {"F12", "key: 0 134"},
        {"S-F1", "key: 0 84"}, {"PageDown", "key: 0 81"},
    };
    for (const auto& [key, expected] : cases) {
        // The demo ends after one key, so each key needs a session of its own.
        TmuxSession session(demoScript("LANG=C.UTF-8"));
        ASSERT_TRUE(session.waitFor("Taste")) << key << "\n" << session.capture();
        session.sendKeys(key);
        // The shell prints this line after the demo has ended, so the key's line above it is
        // complete by then.
        ASSERT_TRUE(session.waitFor("[exit 0]")) << key << "\n" << session.capture();
        EXPECT_EQ(session.captureLines()[0], expected) << key;
    }
}

TEST(TerminalSmoke, TypedUmlautArrivesAsItsCodePageByte) {
    TmuxSession session(demoScript("LANG=C.UTF-8"));
    ASSERT_TRUE(session.waitFor("Taste")) << session.capture();
    // Sent as literal text, since ö is a character and not one of tmux's key names. It goes in as
    // the two bytes C3 B6 of UTF-8 and is reported as the single byte 148, its place in DOS code
    // pages 437 and 850.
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
    // $0 is the path of the script as sh was given it, so key.txt lands in the session's
    // directory, which the destructor removes. With standard output in that file, the box can
    // appear in the pane only if the demo draws on the terminal itself.
    TmuxSession session("echo before; " +
                        demoScript("LANG=C.UTF-8", "> \"$(dirname \"$0\")/key.txt\""));
    ASSERT_TRUE(session.waitFor("Datei öffnen")) << session.capture();
    session.sendKeys("Down");
    ASSERT_TRUE(session.waitFor("[exit 0]")) << session.capture();
    const std::vector<std::string> shown = session.captureLines();
    ASSERT_GE(shown.size(), 2U);
    EXPECT_EQ(shown[0], "before") << "the terminal shows what it showed before";
    // The key's line went to the file, so the exit line follows "before" directly.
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
    // The session's own socket must be named, or tmux would talk to another server. The name has
    // to match the one the TmuxSession constructor chooses.
    const std::string tmux = "tmux -S '" + session.directory() + "/socket' ";
    ASSERT_EQ(std::system((tmux + "resize-window -x 20 -y 6").c_str()), 0);
    ASSERT_TRUE(session.waitFor("has 20x6")) << session.capture();
    std::vector<std::string> shown = session.captureLines();
    ASSERT_GE(shown.size(), 4U);
    // The notice is centred both ways. Three lines in 6 rows leave one row free above, (6 - 3) /
    // 2. In 20 columns the 18 characters of the first line get 1 blank before them, the 11 of the
    // second 4, and the 8 of the third 6.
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
    // -1 stands for no colour set. Every captured cell is looked at, as a single coloured one
    // would break NO_COLOR; the rows may differ in length.
    for (std::size_t row = 0; row < pane.size(); ++row) {
        for (std::size_t column = 0; column < pane[row].size(); ++column) {
            EXPECT_EQ(pane[row][column].foreground, -1) << row + 1 << ", " << column + 1;
            EXPECT_EQ(pane[row][column].background, -1) << row + 1 << ", " << column + 1;
        }
    }
    const PaneCell& frame = cellAt(pane, 3, 3);  // text 0 on 7: reversed
    EXPECT_TRUE(frame.reverse);
    EXPECT_FALSE(frame.bold);
    // Text 15 on 7, the highlight: bold, and not reversed, so that it stands out of
    // the reversed frame by more than its weight.
    const PaneCell& highlighted = cellAt(pane, 5, 5);
    EXPECT_EQ(highlighted.glyph, "H");
    EXPECT_FALSE(highlighted.reverse);
    EXPECT_TRUE(highlighted.bold);
    // A blank has no glyph to show its weight, so the highlight has to differ from the frame here
    // by not being reversed.
    const PaneCell& inside = cellAt(pane, 5, 20);  // the highlight's blanks, 15 on 7 too
    EXPECT_FALSE(inside.reverse);
    // Column 14 is the digit 1, one to the right of the 0 in column 13.
    const PaneCell& plain = cellAt(pane, 6, 14);  // text 1 on 0: neither
    EXPECT_FALSE(plain.reverse);
    EXPECT_FALSE(plain.bold);
}

TEST(TerminalSmoke, WithoutATerminalTheProgramSaysSo) {
    namespace fs = std::filesystem;
    // Not const, because mkdtemp writes the name it made over the X's.
    std::string pattern = (fs::temp_directory_path() / "fileopen-noterm-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string errors = pattern + "/errors.txt";
    // setsid starts the demo in a new session, which has no controlling terminal; otherwise it
    // could still open the one the tests run in. With -w it waits and passes the demo's status on.
    // The message is read from the error file, as the other two streams are /dev/null.
    const std::string command = std::string("setsid -w '") + CONSOLEDEMO_BINARY +
                                "' < /dev/null > /dev/null 2> '" + errors + "'";
    const int status = std::system(command.c_str());
    // The exit status has a meaning only if the shell ended normally, so this is checked first.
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
