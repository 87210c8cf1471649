// How the dialog looks in real terminals: the DOS palette as each terminal takes
// it, the frame in the terminal's line-drawing set, and the screen centred in a
// larger terminal, where the mouse follows it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "e2e/panecells.h"
#include "e2e/sgrmouse.h"
#include "e2e/tmuxsession.h"
#include "support/fixturetree.h"

namespace fileopen::test {
namespace {

// Where the dialog shows what on 80x25 (1-based screen cells).
constexpr int titleRow = 2;
constexpr int titleColumn = 34;  // "D" of "Datei öffnen", text 0 on 3
constexpr int frameRow = 4;
constexpr int frameColumn = 20;  // the frame's left line, text 0 on 7
constexpr int labelColumn = 22;  // "D" of "Dateiname:", text 0 on 7
constexpr int fieldColumn = 34;  // the focused name field, text 15 on 7
constexpr int cancelRow = 22;
constexpr int cancelColumn = 44;
constexpr int tmpRow = 11;  // TMP in the directory list, after SUB
constexpr int tmpColumn = 44;

class DialogLook : public ::testing::Test {
  protected:
    FixtureTree tree;

    void SetUp() override {
        tree.makeDirectory("c/TMP");
        tree.writeFile("c/NOTES.TXT", "notes");
        tree.writeFile("c/SUB/REPORT.TXT", "report");
    }

    // fileopen with C: as its root and the environment given, its status after it.
    std::string script(const std::string& environment, const std::string& arguments = "") const {
        const std::string c = tree.path("c").string();
        return "cd '" + c + "' && env DOSDRIVES='C=" + c + "' TEMP='" + c + "/TMP' " + environment +
               " '" + FILEOPEN_BINARY + "' " + arguments + "; echo \"status=$?\"; exec sleep 600";
    }
};

// The terminal's own colours, the table's, exact ones: how a cell is drawn.
struct Look {
    int foreground;
    int background;
    bool bold = false;
    bool reverse = false;
};

void expectLook(const PaneCell& cell, const Look& look, const std::string& what) {
    EXPECT_EQ(cell.foreground, look.foreground) << what;
    EXPECT_EQ(cell.background, look.background) << what;
    EXPECT_EQ(cell.bold, look.bold) << what;
    EXPECT_EQ(cell.reverse, look.reverse) << what;
}

struct PaletteCase {
    std::string name;
    std::string environment;
    std::string arguments;
    Look title;      // 0 on 3
    Look frame;      // 0 on 7, as the label beside the field
    Look highlight;  // 15 on 7, the focused name field
};

TEST_F(DialogLook, ThePaletteReachesEachTerminalAsItTakesIt) {
    const std::vector<PaletteCase> cases = {
        {"256 colours: the DOS palette's nearest",
         "TERM=xterm-256color",
         "",
         {16, 37},
         {16, 248},
         {231, 248}},
        {"COLORTERM=truecolor: the DOS palette exactly",
         "TERM=xterm-256color COLORTERM=truecolor",
         "",
         {exactColour(0x000000), exactColour(0x00AAAA)},
         {exactColour(0x000000), exactColour(0xAAAAAA)},
         {exactColour(0xFFFFFF), exactColour(0xAAAAAA)}},
        {"xterm: its own 8, bright as bold", "TERM=xterm", "", {0, 6}, {0, 7}, {7, 7, true}},
        {"--terminal-colours: its own 16",
         "TERM=xterm-256color COLORTERM=truecolor",
         "--terminal-colours",
         {0, 6},
         {0, 7},
         {15, 7}},
        {"NO_COLOR: the highlight a bold bar in the reversed dialog",
         "TERM=xterm-256color NO_COLOR=1",
         "",
         {-1, -1, false, true},
         {-1, -1, false, true},
         {-1, -1, true, false}},
    };
    for (const PaletteCase& c : cases) {
        SCOPED_TRACE(c.name);
        TmuxSession session(script("LANG=C.UTF-8 " + c.environment, c.arguments));
        ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
        const std::vector<PaneRow> pane = parsePane(session.captureCells());
        EXPECT_EQ(cellAt(pane, titleRow, titleColumn).glyph, "D");
        expectLook(cellAt(pane, titleRow, titleColumn), c.title, "title");
        EXPECT_EQ(cellAt(pane, frameRow, frameColumn).glyph, "│");
        expectLook(cellAt(pane, frameRow, frameColumn), c.frame, "frame");
        EXPECT_EQ(cellAt(pane, frameRow, labelColumn).glyph, "D");
        expectLook(cellAt(pane, frameRow, labelColumn), c.frame, "label");
        EXPECT_EQ(cellAt(pane, frameRow, fieldColumn).glyph, "*");
        expectLook(cellAt(pane, frameRow, fieldColumn), c.highlight, "highlight");
        session.sendKeys("Escape");
        ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
    }
}

// The columns of a row's first cell whose glyph is `glyph`, from `from` on; 0 when none.
int columnOf(const PaneRow& row, const std::string& glyph, int from = 1) {
    for (int column = from; column <= static_cast<int>(row.size()); ++column) {
        if (row[static_cast<std::size_t>(column - 1)].glyph == glyph) {
            return column;
        }
    }
    return 0;
}

// Without colours the highlight is where the focus is and nowhere else: once Tab
// takes it from the name field to the file list, the whole field shows reversed
// like the dialog around it, and the entry's whole bar does not.
TEST_F(DialogLook, WithoutColoursTheHighlightLeavesNothingBehind) {
    TmuxSession session(script("LANG=C.UTF-8 TERM=xterm-256color NO_COLOR=1"));
    ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    session.sendKeys("Tab");
    std::vector<PaneRow> pane;
    for (int i = 0; i < 100; ++i) {
        pane = parsePane(session.captureCells());
        if (cellAt(pane, frameRow, fieldColumn).reverse) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_GE(pane.size(), 25U);
    const PaneRow& fieldRow = pane[frameRow - 1];
    const int open = columnOf(fieldRow, "[");
    const int close = columnOf(fieldRow, "]", open + 1);
    ASSERT_GT(open, 0);
    ASSERT_GT(close, open);
    for (int column = open; column <= close; ++column) {
        EXPECT_TRUE(cellAt(pane, frameRow, column).reverse) << "name field, column " << column;
    }
    const int entryRow = 10;  // NOTES.TXT, the file list's first entry
    const int entry = columnOf(pane[entryRow - 1], "N");
    ASSERT_GT(entry, 0);
    for (int column = entry; column < entry + 12; ++column) {
        EXPECT_FALSE(cellAt(pane, entryRow, column).reverse) << "highlight, column " << column;
    }
    session.sendKeys("Escape");
    ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
}

// xterm's line-drawing set lacks the shade and the block; the dialog draws neither.
TEST_F(DialogLook, TheFrameUsesXtermsLineDrawingSetInTheCLocale) {
    TmuxSession session(script("LANG=C LC_ALL=C TERM=xterm"));
    ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    const std::vector<std::string> rows = session.captureLines();
    ASSERT_GE(rows.size(), 23U);
    const std::string inner(38, 'q');
    EXPECT_EQ(rows[1].substr(19), "              Datei offnen") << "the look-alike of ö";
    EXPECT_EQ(rows[2].substr(19), "l" + inner + "k");
    EXPECT_EQ(rows[8].substr(19), "x lqqqqqqqqqqqqqqk    lqqqqqqqqqqqqqqk x");
    EXPECT_EQ(rows[19].substr(19), "x mqqqqqqqqqqqqqqj    mqqqqqqqqqqqqqqj x");
    EXPECT_EQ(rows[20].substr(19), "t" + inner + "u");
    EXPECT_EQ(rows[22].substr(19), "m" + inner + "j");
    const std::vector<PaneRow> pane = parsePane(session.captureCells());
    for (const auto& [row, column] : std::vector<std::pair<int, int>>{
             {3, 20}, {3, 21}, {3, 59}, {4, 20}, {21, 20}, {21, 59}, {23, 20}, {23, 59}, {9, 22}}) {
        EXPECT_TRUE(cellAt(pane, row, column).lineDrawing) << row << "," << column;
    }
    EXPECT_FALSE(cellAt(pane, 4, labelColumn).lineDrawing) << "text stays text";
    session.sendKeys("Escape");
    ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
}

// The cells where the pane differs from the 80x25 screen shown at (top + 1,
// left + 1), cell for cell as on 80x25, with the palette's black (colour 16 of the
// table) all around it; "" when it does not.
std::string notCentred(const std::vector<PaneRow>& reference, const std::vector<PaneRow>& pane,
                       int rows, int columns) {
    const int top = (rows - 25) / 2;
    const int left = (columns - 80) / 2;
    std::string differences;
    int count = 0;
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            const PaneCell& cell = cellAt(pane, row, column);
            const bool onScreen =
                row > top && row <= top + 25 && column > left && column <= left + 80;
            const PaneCell& shown = onScreen ? cellAt(reference, row - top, column - left)
                                             : PaneCell{" ", cell.foreground, 16};
            const bool same =
                cell.glyph == shown.glyph && cell.background == shown.background &&
                (!onScreen || (cell.foreground == shown.foreground && cell.bold == shown.bold &&
                               cell.reverse == shown.reverse));
            if (!same && ++count <= 5) {
                differences += std::to_string(row) + "," + std::to_string(column) + " shows '" +
                               cell.glyph + "' " + std::to_string(cell.foreground) + " on " +
                               std::to_string(cell.background) + " for '" + shown.glyph + "' " +
                               std::to_string(shown.foreground) + " on " +
                               std::to_string(shown.background) + "\n";
            }
        }
    }
    return count == 0 ? "" : std::to_string(count) + " cells differ:\n" + differences;
}

// What is still not centred once the program has redrawn the terminal of that
// size (at its own pace after a resize), or after some seconds.
std::string notCentredOnceRedrawn(const TmuxSession& session, const std::vector<PaneRow>& reference,
                                  int rows, int columns) {
    std::string differences;
    for (int i = 0; i < 100; ++i) {
        differences = notCentred(reference, parsePane(session.captureCells()), rows, columns);
        if (differences.empty()) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return differences;
}

bool resized(const TmuxSession& session, int columns, int rows) {
    const std::string command = "tmux -S '" + session.directory() + "/socket' resize-window -x " +
                                std::to_string(columns) + " -y " + std::to_string(rows);
    return std::system(command.c_str()) == 0;
}

TEST_F(DialogLook, ALargerTerminalShowsTheScreenCentredOnBlack) {
    const std::string environment = "LANG=C.UTF-8 TERM=xterm-256color";
    TmuxSession small(script(environment));
    ASSERT_TRUE(small.waitFor("Abbrechen")) << small.capture();
    const std::vector<PaneRow> reference = parsePane(small.captureCells());

    TmuxSession session(script(environment), 100, 30);
    ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    EXPECT_EQ(notCentredOnceRedrawn(session, reference, 30, 100), "") << "100x30";
    // Recentred on each resize; the odd row and column go below and to the right.
    ASSERT_TRUE(resized(session, 121, 41));
    EXPECT_EQ(notCentredOnceRedrawn(session, reference, 41, 121), "") << "121x41";
    ASSERT_TRUE(resized(session, 80, 25));
    EXPECT_EQ(notCentredOnceRedrawn(session, reference, 25, 80), "") << "80x25";
    ASSERT_TRUE(resized(session, 100, 30));
    EXPECT_EQ(notCentredOnceRedrawn(session, reference, 30, 100), "") << "100x30 again";
}

// Without a controlling terminal (started by setsid) no signal tells of a resize:
// the size is measured again each second instead, and the screen recentred.
TEST_F(DialogLook, WithoutAControllingTerminalAResizeRecentresTheScreenAllTheSame) {
    const std::string environment = "LANG=C.UTF-8 TERM=xterm-256color";
    TmuxSession small(script(environment));
    ASSERT_TRUE(small.waitFor("Abbrechen")) << small.capture();
    const std::vector<PaneRow> reference = parsePane(small.captureCells());

    // env starts setsid, which starts fileopen in a session of its own.
    TmuxSession session(script(environment + " setsid -w"), 100, 30);
    ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    EXPECT_EQ(notCentredOnceRedrawn(session, reference, 30, 100), "") << "100x30";
    ASSERT_TRUE(resized(session, 121, 41));
    EXPECT_EQ(notCentredOnceRedrawn(session, reference, 41, 121), "") << "121x41";
    session.sendKeys("Escape");
    ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
}

TEST_F(DialogLook, TheMouseFollowsTheCentredScreen) {
    TmuxSession session(script("LANG=C.UTF-8 TERM=xterm-256color", "--cancel-status=3"), 100, 30);
    ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    // Where Cancel lies on 80x25 there is the file list's lower border now, and
    // around the screen nothing at all.
    session.sendBytes(sgrClick(cancelRow, cancelColumn));
    session.sendBytes(sgrClick(1, 1) + sgrClick(30, 100) + sgrClick(cancelRow + 2, 95));
    // TMP in the directory list, at the offset: highlighted (text 15, colour 231).
    session.sendBytes(sgrClick(2 + tmpRow, 10 + tmpColumn));
    bool lit = false;
    for (int i = 0; i < 200 && !lit; ++i) {
        const std::vector<PaneRow> pane = parsePane(session.captureCells());
        lit = cellAt(pane, 2 + tmpRow, 10 + tmpColumn).glyph == "T" &&
              cellAt(pane, 2 + tmpRow, 10 + tmpColumn).foreground == 231;
        if (!lit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ASSERT_TRUE(lit) << session.capture();
    EXPECT_EQ(session.capture().find("status="), std::string::npos) << "still open";
    session.sendBytes(sgrClick(2 + cancelRow, 10 + cancelColumn));
    ASSERT_TRUE(session.waitFor("status=3")) << session.capture();
}

TEST_F(DialogLook, TheChosenPathIsLeftAtTheTopLeftOfALargerTerminal) {
    TmuxSession session(script("LANG=C.UTF-8 TERM=xterm-256color"), 100, 30);
    ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    session.sendKeys("BSpace BSpace BSpace");
    session.sendKeys("notes.txt", true);
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
    const std::vector<std::string> rows = session.captureLines();
    ASSERT_GE(rows.size(), 2U);
    EXPECT_EQ(rows[0], "C:\\NOTES.TXT");
    EXPECT_EQ(rows[1], "status=0");
}

}  // namespace
}  // namespace fileopen::test
