// --long-names in a real terminal: the row under the directory shows the host
// name of the entry the focused list highlights after each key, click and wheel
// step, in the frame's colours; without it the screen is the same but for that
// row, which stays blank.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "e2e/panecells.h"
#include "e2e/sgrmouse.h"
#include "e2e/tmuxsession.h"
#include "support/fixturetree.h"

namespace fileopen::test {
namespace {

constexpr int longNameRow = 7;
constexpr int longNameColumn = 22;
constexpr int longNameWidth = 36;
// Text 0 and background 7 of the DOS palette, and text 15, from the 256-colour table.
constexpr int black = 16;
constexpr int grey = 248;
constexpr int white = 231;

std::string cellsText(const std::vector<PaneRow>& pane, int row, int column, int width) {
    std::string text;
    for (int at = column; at < column + width; ++at) {
        text += cellAt(pane, row, at).glyph;
    }
    return text;
}

std::string padded(std::string text) {
    // The names here are ASCII: one cell a byte.
    text.resize(longNameWidth, ' ');
    return text;
}

// Polls the pane until the long name row shows the text; what it shows last.
std::string waitForLongName(const TmuxSession& session, const std::string& text) {
    std::string shown;
    for (int i = 0; i < 200; ++i) {
        shown = cellsText(parsePane(session.captureCells()), longNameRow, longNameColumn,
                          longNameWidth);
        if (shown == padded(text)) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return shown;
}

// Polls the pane until the cell shows its entry highlighted (text 15).
bool waitForLit(const TmuxSession& session, int row, int column) {
    for (int i = 0; i < 200; ++i) {
        if (cellAt(parsePane(session.captureCells()), row, column).foreground == white) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

class LongNamesInTheTerminal : public ::testing::Test {
  protected:
    FixtureTree tree;

    // The file list: FILENU~1.TXT, FILENU~2.TXT, FILENU~3.TXT, NOTES.TXT; the
    // directory list: DOCUME~1, SUB, TMP, [-A-], [-C-].
    void SetUp() override {
        tree.makeDirectory("c/TMP");
        for (const char* name :
             {"File number 1.txt", "File number 12.txt", "File number 2.txt", "notes.txt"}) {
            tree.writeFile(std::string("c/") + name, "x");
        }
        tree.writeFile("c/Documents and Settings/report.txt", "x");
        tree.makeDirectory("c/sub");
    }

    std::string script(const std::string& arguments) const {
        const std::string c = tree.path("c").string();
        return "cd '" + c + "' && env DOSDRIVES='C=" + c + "' TEMP='" + c +
               "/TMP' LANG=C.UTF-8 TERM=tmux-256color '" + FILEOPEN_BINARY + "' " + arguments +
               "; echo \"status=$?\"; exec sleep 600";
    }
};

TEST_F(LongNamesInTheTerminal, TheRowFollowsEachKeyClickAndWheelStepInBothLists) {
    struct Step {
        std::string what;
        std::string keys;   // tmux key names, or
        std::string bytes;  // bytes for the terminal's input (mouse reports)
        std::string shown;
    };
    const std::vector<Step> steps = {
        {"Tab to the file list", "Tab", "", "File number 1.txt"},
        {"Down", "Down", "", "File number 12.txt"},
        {"End", "End", "", "notes.txt"},
        {"Up", "Up", "", "File number 2.txt"},
        {"Home", "Home", "", "File number 1.txt"},
        {"Tab to the directory list", "Tab", "", "Documents and Settings"},
        {"Down", "Down", "", "sub"},
        {"End: a drive", "End", "", ""},
        {"Home", "Home", "", "Documents and Settings"},
        {"a click on a file", "", sgrClick(11, 24), "File number 12.txt"},
        {"the wheel down over the files", "", wheelDown(11, 24), "notes.txt"},
        {"the wheel down over the directories: a drive", "", wheelDown(11, 44), ""},
        {"the wheel up", "", wheelUp(11, 44), "Documents and Settings"},
        {"Tab to OK", "Tab", "", ""},
        {"Tab round to the directory list", "", "\t\t\t\t", "Documents and Settings"},
        {"Shift+Tab to the file list", "BTab", "", "File number 1.txt"},
        {"Enter: the name into the field", "Enter", "", ""},
    };
    TmuxSession session(script("--long-names"));
    ASSERT_TRUE(session.waitFor("Abbrechen")) << session.capture();
    EXPECT_EQ(waitForLongName(session, ""), padded("")) << "the name field has the focus";
    for (const Step& step : steps) {
        if (!step.keys.empty()) {
            session.sendKeys(step.keys);
        } else {
            session.sendBytes(step.bytes);
        }
        EXPECT_EQ(waitForLongName(session, step.shown), padded(step.shown))
            << "after " << step.what << "\n"
            << session.capture();
        const std::vector<PaneRow> pane = parsePane(session.captureCells());
        for (int column = 20; column <= 59; ++column) {
            EXPECT_EQ(cellAt(pane, longNameRow, column).foreground, black) << column;
            EXPECT_EQ(cellAt(pane, longNameRow, column).background, grey) << column;
        }
        EXPECT_EQ(cellAt(pane, longNameRow, 20).glyph, "│");
        EXPECT_EQ(cellAt(pane, longNameRow, 59).glyph, "│");
    }
    session.sendKeys("Escape");
    ASSERT_TRUE(session.waitFor("status=0")) << session.capture();
}

// The same moves without --long-names: the screens match cell for cell but for
// the long name row, which stays as the frame draws it.
TEST_F(LongNamesInTheTerminal, WithoutItTheScreenIsTheSameButForTheBlankRow) {
    TmuxSession plain(script(""));
    TmuxSession with(script("--long-names"));
    ASSERT_TRUE(plain.waitFor("Abbrechen")) << plain.capture();
    ASSERT_TRUE(with.waitFor("Abbrechen")) << with.capture();
    struct Step {
        std::string keys;
        int litRow;
        int litColumn;
    };
    for (const Step& step :
         std::vector<Step>{{"Tab", 10, 24}, {"Down", 11, 24}, {"Tab", 10, 44}, {"Down", 11, 44}}) {
        plain.sendKeys(step.keys);
        with.sendKeys(step.keys);
        ASSERT_TRUE(waitForLit(plain, step.litRow, step.litColumn)) << plain.capture();
        ASSERT_TRUE(waitForLit(with, step.litRow, step.litColumn)) << with.capture();
        const std::vector<PaneRow> plainCells = parsePane(plain.captureCells());
        const std::vector<PaneRow> withCells = parsePane(with.captureCells());
        EXPECT_NE(cellsText(withCells, longNameRow, longNameColumn, longNameWidth), padded(""))
            << "with it a name is shown";
        for (int row = 1; row <= 25; ++row) {
            for (int column = 1; column <= 80; ++column) {
                const PaneCell& a = cellAt(plainCells, row, column);
                const PaneCell& b = cellAt(withCells, row, column);
                if (row == longNameRow && column >= longNameColumn &&
                    column < longNameColumn + longNameWidth) {
                    EXPECT_EQ(a.glyph, " ") << "without: row 7, column " << column;
                    EXPECT_EQ(a.background, grey) << "without: row 7, column " << column;
                    continue;
                }
                EXPECT_EQ(a.glyph, b.glyph) << row << "," << column;
                EXPECT_EQ(a.foreground, b.foreground) << row << "," << column;
                EXPECT_EQ(a.background, b.background) << row << "," << column;
            }
        }
    }
}

}  // namespace
}  // namespace fileopen::test
