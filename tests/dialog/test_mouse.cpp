// The mouse in the whole dialog: clicks move the focus and the highlight, a double
// click acts as Enter, the wheel scrolls a list, and the keys still work between.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/dialogrig.h"
#include "support/focus.h"
#include "support/keys.h"
#include "support/layout.h"
#include "support/mousescript.h"

namespace fileopen::test {
namespace {

// Plays scripts of keys and mouse events through the whole dialog and checks what it returned or
// what its last screen shows. Each run has a fresh DialogRig whose drive trees are filled first,
// because the lists are built from them. The script is then queued on the rig's console and run
// starts the dialog with no keys of its own. A script that runs out while the dialog is open gives
// no result, which the tests tell apart from the empty string of a cancel. The focus, the lit row
// and the pane texts are read back from the rig's screen after the run.
DialogRig::Outcome runScript(DialogRig& rig, const Script& script) {
    rig.console().addInput(script);
    return rig.run({});
}

// The stop the screen shows with the focus and, when it is a pane, the window
// row lit there (0 to 9; -1 for none).
struct Shown {
    Focus focus = Focus::None;
    // Counts from the top of the window, not from the first record: record 17 in a window that
    // starts at record 15 is lit row 2.
    int litRow = -1;

    // Compares the stop and the lit row together, so one EXPECT_EQ fails when the right pane has
    // the focus but the wrong entry is lit.
    bool operator==(const Shown&) const = default;
};

// Lets a failed EXPECT_EQ print the stop and the row in words. The row is left out when none is
// lit, so a button or the name field prints as its name alone.
std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    out << shown.focus;
    return shown.litRow == -1 ? out : out << ", row " << shown.litRow << " lit";
}

// Asks the rig for the focused stop first and looks for a lit row only in the pane that has it. A
// highlight left in the other pane is therefore not noticed here; paneShown is the helper that
// reads a pane whatever the focus.
Shown focusShown(const DialogRig& rig) {
    const Focus focus = rig.focus();
    if (focus == Focus::FileList) {
        return {focus, highlightedPaneRow(rig.screen(), layout::filePaneColumn)};
    }
    if (focus == Focus::DirectoryList) {
        return {focus, highlightedPaneRow(rig.screen(), layout::dirPaneColumn)};
    }
    // The other stops have no rows, so litRow keeps its default -1 and equals expectations written
    // as a stop alone, such as {Focus::OkButton}.
    return {focus};
}

// The ten entries a pane shows, with the lit one marked by "*".
std::vector<std::string> paneShown(const DialogRig& rig, int column) {
    std::vector<std::string> rows;
    for (int row = layout::firstPaneRow; row <= layout::lastPaneRow; ++row) {
        // The lit entry is known by the colours 15/7 of its first cell. The star goes after the
        // full entry width, so back() of a row is '*' exactly when that row is lit or its last
        // cell itself holds a star.
        rows.push_back(rig.text(row, column, layout::entryWidth) +
                       (rig.colours(row, column) == "15/7" ? "*" : ""));
    }
    return rows;
}

// Compares each cell with its colours as well as its text, at rows and columns counted from 1, and
// stops at the first difference.
bool sameScreen(const TextScreen& a, const TextScreen& b) {
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            if (a.cell(row, column) != b.cell(row, column)) {
                return false;
            }
        }
    }
    // The cursor is no part of the cells, so a click that only moved it would pass without this
    // comparison.
    return a.cursorRow() == b.cursorRow() && a.cursorColumn() == b.cursorColumn();
}

struct Stop {
    const char* name;
    std::vector<std::string> keys;  // from the start, with A.TXT and B.TXT at the root
    // What the screen must show once the keys are played. Tab into a pane lights its first entry,
    // hence row 0 for both lists.
    Shown focus;
};

// The root of C holds A.TXT, B.TXT and TMP: the directory pane shows TMP, [-A-],
// [-C-] and [-D-].
const std::vector<Stop> everyStop = {
    {"name field", {}, {Focus::NameField}},
    {"file list", {keys::tab}, {Focus::FileList, 0}},
    {"directory list", {keys::tab, keys::tab}, {Focus::DirectoryList, 0}},
    {"OK", {keys::tab, keys::tab, keys::tab}, {Focus::OkButton}},
    {"Cancel", {keys::tab, keys::tab, keys::tab, keys::tab}, {Focus::CancelButton}},
};

// Pairs each starting stop with each target, itself included, so a click on the stop that already
// has the focus is covered too. The targets take in the outer cells of the field, the boxes and
// the buttons, since those must react like the text between them.
TEST(Mouse, AClickMovesTheFocusFromEveryStopToEveryStop) {
    struct Target {
        const char* name;
        Place at;
        Shown focus;                        // afterwards, while the dialog goes on
        // Three outcomes are kept apart: nullopt when the dialog goes on, "" when it was
        // cancelled, and a path when it was accepted.
        std::optional<std::string> result;  // or what it returns
    };
    const std::vector<Target> targets = {
        {"the name field", nameField, {Focus::NameField}, std::nullopt},
        {"the name field's last cell", {4, 56}, {Focus::NameField}, std::nullopt},
        {"the second file", fileRow(1), {Focus::FileList, 1}, std::nullopt},
        {"the second file, on its box's left blank", {11, 23}, {Focus::FileList, 1}, std::nullopt},
        {"the second directory entry", dirRow(1), {Focus::DirectoryList, 1}, std::nullopt},
        {"the second directory entry, on its box's right blank",
         {11, 56},
         {Focus::DirectoryList, 1},
         std::nullopt},
        {"OK, which accepts", okButton, {}, "C:\\*.*"},
        {"OK's last cell", {22, 32}, {}, "C:\\*.*"},
        {"Cancel, which cancels", cancelButton, {}, ""},
        {"Cancel's last cell", {22, 56}, {}, ""},
    };
    for (const Stop& from : everyStop) {
        for (const Target& to : targets) {
            SCOPED_TRACE(std::string("from ") + from.name + " to " + to.name);
            DialogRig rig;
            rig.tree.writeFile("c/A.TXT");
            rig.tree.writeFile("c/B.TXT");
            const auto outcome = runScript(rig, then(keyScript(from.keys), click(to.at)));
            EXPECT_EQ(outcome.result, to.result);
            // With a result the dialog has ended, so the focus given in such a target is a mere
            // filler and is not compared.
            if (!to.result) {
                EXPECT_EQ(focusShown(rig), to.focus);
                // The field, left as Tab leaves it, shows its text without the marker.
                EXPECT_EQ(rig.text(nameField.row, nameField.column, 5),
                          to.focus.focus == Focus::NameField ? "*.*_ " : "*.*  ");
                // The 30 cells from the start of OK reach the end of the Cancel label, 6 + 11 +
                // 13, so both buttons and the gap between them are checked in one read.
                EXPECT_EQ(rig.text(okButton.row, okButton.column, 30),
                          "< OK >           < Abbrechen >");
            }
            EXPECT_EQ(rig.console().beeps(), 0);
        }
    }
}

// Without files Tab skips the file pane, so these stops need one Tab less than those of everyStop
// and the directory list is reached with the first. Clicks, a double click and the wheel over the
// empty pane must all leave the focus where it was, from each of the four stops.
TEST(Mouse, TheEmptyFileListTakesNoFocus) {
    // No file at the root: the file pane shows "keine Dateien".
    const std::vector<Stop> stops = {
        {"name field", {}, {Focus::NameField}},
        {"directory list", {keys::tab}, {Focus::DirectoryList, 0}},
        {"OK", {keys::tab, keys::tab}, {Focus::OkButton}},
        {"Cancel", {keys::tab, keys::tab, keys::tab}, {Focus::CancelButton}},
    };
    for (const Stop& from : stops) {
        for (const Script& pointing :
             {click(fileRow(0)), click(fileRow(3)), doubleClick(fileRow(3)),
              wheel(fileRow(3), false), wheel(fileRow(3), true)}) {
            SCOPED_TRACE(from.name);
            DialogRig rig;
            const auto outcome = runScript(rig, then(keyScript(from.keys), pointing));
            EXPECT_FALSE(outcome.result);
            // For the directory list this also checks that its first entry is still lit.
            EXPECT_EQ(focusShown(rig), from.focus);
            EXPECT_EQ(rig.text(layout::noFilesRow, layout::noFilesColumn, 8), "  keine ");
            EXPECT_EQ(rig.console().beeps(), 0);
        }
    }
    // The other stops still take it, and Tab goes on past the empty list.
    DialogRig rig;
    // The click puts the focus in the directory list. Shift+Tab would stop at the file list next,
    // but that is empty, so it must go on to the name field.
    runScript(rig, then(click(dirRow(2)), keyScript({keys::shiftTab})));
    EXPECT_EQ(focusShown(rig), Shown{Focus::NameField});
}

// A click picks the record in the clicked window row and must not move the window. With 25 records
// End shows records 15 to 24, so a click on row 2 lights record 15 + 2 = 17. In the last case row
// 0 lights record 15, and Up then has to scroll by one, which gives a window from 14 with record
// 14 lit.
TEST(Mouse, AClickOnAListRowHighlightsWhatThatRowShows) {
    struct Case {
        std::string name;
        int column;
        Script script;
        int shownFrom;    // first record of the window
        int highlighted;  // record index, -1 for none
    };
    // 25 records in each pane: F00.TXT to F24.TXT; D00 to D20, TMP, [-A-], [-C-], [-D-].
    const std::vector<Case> cases = {
        {"a file row from the name field", layout::filePaneColumn, click(fileRow(6)), 0, 6},
        {"a directory row from the name field", layout::dirPaneColumn, click(dirRow(9)), 0, 9},
        {"another row of the file pane that has the focus", layout::filePaneColumn,
         then(keyScript({keys::tab, keys::down}), click(fileRow(4))), 0, 4},
        {"a row of the scrolled pane that has the focus: the window stays", layout::filePaneColumn,
         then(keyScript({keys::tab, keys::end}), click(fileRow(2))), 15, 17},
        {"a row of a pane left scrolled: the window stays", layout::dirPaneColumn,
         then(keyScript({keys::tab, keys::tab, keys::end, keys::tab}), click(dirRow(0))), 15, 15},
        {"then Up and Down go on from the clicked row", layout::filePaneColumn,
         then(click(fileRow(5)), keyScript({keys::down, keys::down, keys::up})), 0, 6},
        {"the keys reach the top from a clicked row", layout::filePaneColumn,
         then(keyScript({keys::tab, keys::end}), then(click(fileRow(0)), keyScript({keys::up}))),
         14, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogRig rig;
        for (int i = 0; i < 25; ++i) {
            // The leading zero makes the order by name the order by number, and gives each name
            // two digits that the check below can read back.
            rig.tree.writeFile("c/F" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".TXT");
            // Only 21 directories are made, because TMP and the three drive entries bring the
            // directory pane to the same 25 records.
            if (i < 21) {
                rig.tree.makeDirectory("c/D" + std::string(i < 10 ? "0" : "") + std::to_string(i));
            }
        }
        runScript(rig, c.script);
        const std::vector<std::string> shown = paneShown(rig, c.column);
        const std::string first = rig.text(layout::firstPaneRow, c.column, 3);
        // The window's start is read from its first entry: "F15" without its letter is 15. This
        // needs a numbered entry at the top, which holds because the windows here start at record
        // 15 or earlier.
        EXPECT_EQ(std::stoi(first.substr(1)), c.shownFrom) << first;
        for (int row = 0; row < 10; ++row) {
            // Compares two truth values per row, so it fails both when the expected row is dark
            // and when a second row is lit.
            EXPECT_EQ(shown[static_cast<std::size_t>(row)].back() == '*',
                      c.shownFrom + row == c.highlighted)
                << "row " << row << ": " << shown[static_cast<std::size_t>(row)];
        }
        EXPECT_EQ(rig.console().beeps(), 0);
    }
}

// Three files fill rows 0 to 2 and the four directory entries rows 0 to 3, so file rows 3, 5 and 9
// and directory row 4 are blank. A click there gives the pane the focus but picks nothing: after
// two Down keys row 2 stays lit.
TEST(Mouse, ARowBelowTheLastEntryOnlyMovesTheFocus) {
    struct Case {
        std::string name;
        Script script;
        Shown focus;
    };
    // Three files; the directory pane shows TMP and three drive entries.
    const std::vector<Case> cases = {
        {"into the file pane: its first entry lit, as Tab lights it",
         click(fileRow(5)),
         {Focus::FileList, 0}},
        {"in the file pane: the highlight stays",
         then(keyScript({keys::tab, keys::down, keys::down}), click(fileRow(3))),
         {Focus::FileList, 2}},
        {"a double click there does not take a name",
         then(keyScript({keys::tab, keys::down}), doubleClick(fileRow(9))),
         {Focus::FileList, 1}},
        {"into the directory pane", click(dirRow(4)), {Focus::DirectoryList, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogRig rig;
        for (const char* name : {"c/A.TXT", "c/B.TXT", "c/C.TXT"}) {
            rig.tree.writeFile(name);
        }
        const auto outcome = runScript(rig, c.script);
        EXPECT_FALSE(outcome.result);
        EXPECT_EQ(focusShown(rig), c.focus);
        // The mask still in the field shows that no file name was taken from the list.
        EXPECT_EQ(rig.text(nameField.row, nameField.column, 3), "*.*");
    }
}

// A double click on a file only fills the name field, so it needs a further Enter or OK to return
// a path. On a directory or drive it rebuilds the lists, and the next pointing event in the script
// refers to rows of the new lists: after SUB is entered, row 0 is "..". In the last case the four
// keys enter SUB, go back to the file list, take REPORT.TXT and accept it.
TEST(Mouse, ADoubleClickActsAsEnter) {
    struct Case {
        std::string name;
        Script script;
        std::string result;
    };
    // At the root: A.TXT, B.TXT; SUB (holding REPORT.TXT) and TMP, [-A-], [-C-], [-D-].
    // In SUB: "..", [-A-], [-C-], [-D-]. D: holds D.TXT.
    const std::vector<Case> cases = {
        {"a file takes its name into the field, where Enter accepts it",
         then(doubleClick(fileRow(1)), keyScript({keys::enter})), "C:\\B.TXT"},
        {"a directory is entered",
         then(doubleClick(dirRow(0)), then(doubleClick(fileRow(0)), keyScript({keys::enter}))),
         "C:\\SUB\\REPORT.TXT"},
        {"\"..\" goes up",
         then(doubleClick(dirRow(0)), then(doubleClick(dirRow(0)), click(okButton))), "C:\\*.*"},
        {"a drive entry changes the drive", then(doubleClick(dirRow(4)), click(okButton)),
         "D:\\*.*"},
        {"OK accepts", doubleClick(okButton), "C:\\*.*"},
        {"Cancel cancels", doubleClick(cancelButton), ""},
        {"a single click on the highlighted row and Enter",
         then(click(dirRow(0)), keyScript({keys::enter, keys::shiftTab, keys::enter, keys::enter})),
         "C:\\SUB\\REPORT.TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogRig rig;
        rig.tree.writeFile("c/A.TXT");
        rig.tree.writeFile("c/B.TXT");
        rig.tree.writeFile("c/SUB/REPORT.TXT");
        rig.tree.writeFile("d/D.TXT");
        const auto outcome = runScript(rig, c.script);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(rig.console().beeps(), 0);
    }
}

// Runs each case twice, once with the wheel and once with the keys it should equal, and compares
// the two screens instead of fixed texts. The key lists begin with the Tabs that reach the pane,
// because a wheel step over a list also gives it the focus.
TEST(Mouse, TheWheelScrollsAListAsThreeUpOrDownKeys) {
    struct Case {
        std::string name;
        int column;
        Script wheelScript;
        std::vector<std::string> keys;  // what the same keys show
    };
    // Four wheel steps of three. They light record 12, beyond the ten rows first shown, so the
    // window has to scroll.
    const std::vector<std::string> downTwelve(12, keys::down);
    const std::vector<std::string> fileList = {keys::tab};
    const std::vector<std::string> dirList = {keys::tab, keys::tab};
    // Takes its first list by value and appends to that copy, which leaves fileList and dirList
    // unchanged for the next case.
    auto joined = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<Case> cases = {
        {"down over the file pane from the name field", layout::filePaneColumn,
         wheel(fileRow(4), false), joined(fileList, {keys::down, keys::down, keys::down})},
        {"down four times scrolls past row 9", layout::filePaneColumn, wheel(fileRow(0), false, 4),
         joined(fileList, downTwelve)},
        {"up from the end",
         layout::filePaneColumn,
         then(keyScript({keys::tab, keys::end}), wheel(fileRow(9), true)),
         {keys::tab, keys::end, keys::up, keys::up, keys::up}},
        {"up at the top changes nothing", layout::filePaneColumn,
         then(keyScript({keys::tab}), wheel(fileRow(2), true)), fileList},
        {"down over the directory pane from OK", layout::dirPaneColumn,
         then(keyScript({keys::tab, keys::tab, keys::tab}), wheel(dirRow(7), false, 2)),
         joined(dirList, std::vector<std::string>(6, keys::down))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<std::string>> shown;
        std::vector<Shown> focus;
        // The order matters below: index 0 holds what the wheel showed and index 1 what the keys
        // showed.
        for (const Script& script : {c.wheelScript, keyScript(c.keys)}) {
            DialogRig rig;
            for (int i = 0; i < 25; ++i) {
                rig.tree.writeFile("c/F" + std::string(i < 10 ? "0" : "") + std::to_string(i) +
                                   ".TXT");
                rig.tree.makeDirectory("c/D" + std::string(i < 10 ? "0" : "") + std::to_string(i));
            }
            runScript(rig, script);
            shown.push_back(paneShown(rig, c.column));
            focus.push_back(focusShown(rig));
            EXPECT_EQ(rig.console().beeps(), 0);
        }
        EXPECT_EQ(shown[0], shown[1]);
        EXPECT_EQ(focus[0], focus[1]);
    }
}

// Points at places and with buttons that mean nothing to the dialog, from each stop, and demands
// that the screen stays the same cell by cell. Positions off the screen and releases without a
// press are included because a console can report them.
TEST(Mouse, PointingElsewhereDoesNothing) {
    const std::vector<std::pair<std::string, Script>> pointings = {
        {"the title bar", click({2, 30})},
        {"the frame", click({3, 20})},
        {"the label of the name field", click({4, 22})},
        {"the name field's brackets", then(click({4, 33}), click({4, 57}))},
        {"the working directory", click({6, 22})},
        {"the labels over the lists", click({8, 24})},
        {"the list boxes' borders",
         then(then(click({10, 22}), click({9, 24})), then(then(click({10, 37}), click({10, 42})),
                                                          then(click({10, 57}), click({20, 44}))))},
        {"between the list boxes", click({12, 40})},
        {"below the list boxes", click({21, 30})},
        {"between the buttons", click({22, 35})},
        {"outside the dialog", then(click({1, 1}), click({25, 80}))},
        {"off the screen", then(click({30, 20}), click({10, 300}))},
        {"the wheel over the field and a button",
         then(wheel(nameField, false), wheel(okButton, true))},
        {"the right and middle buttons on a row and a button",
         {mouse(MouseEvent::Button::Right, dirRow(1)),
          mouse(MouseEvent::Button::Middle, okButton)}},
        {"releases alone",
         {mouse(MouseEvent::Button::Left, dirRow(1), false),
          mouse(MouseEvent::Button::Unknown, cancelButton, false)}},
    };
    for (const Stop& from : everyStop) {
        for (const auto& [name, pointing] : pointings) {
            SCOPED_TRACE(std::string("from ") + from.name + ": " + name);
            DialogRig rig;
            rig.tree.writeFile("c/A.TXT");
            rig.tree.writeFile("c/B.TXT");
            // Each key is one input event and events count from 0, so this is the index of the
            // first mouse event. The screen captured before it is the one the keys left; for the
            // name field, with no keys, it is the opening screen.
            const std::size_t first = from.keys.size();
            rig.captureBeforeKey(first);
            const auto outcome = runScript(rig, then(keyScript(from.keys), pointing));
            EXPECT_FALSE(outcome.result);
            // Covers the lists, the field and the cursor at once, so a highlight moved in a pane
            // without the focus is caught as well.
            EXPECT_TRUE(sameScreen(rig.captured(first), rig.screen()));
            EXPECT_EQ(focusShown(rig), from.focus);
            EXPECT_EQ(rig.console().beeps(), 0);
        }
    }
}

}  // namespace
}  // namespace fileopen::test
