// The two list panes: scrolling, the highlight, the keys they take and the name
// Enter takes from the file list.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "dialog/dialog.h"
#include "support/dialogrig.h"
#include "support/keys.h"
#include "support/layout.h"

namespace fileopen::test {
namespace {

namespace fs = std::filesystem;

using layout::dirPaneColumn;
using layout::filePaneColumn;
using layout::paneRows;

// Stands for a pane row below the last record. Comparing such rows with blanks checks that a short
// list leaves no old text in them.
const std::string blankEntry(layout::entryWidth, ' ');

// What one pane shows: the twelve cells of its ten rows, and the highlighted row.
struct PaneView {
    std::vector<std::string> rows;
    int highlightedRow = -1;  // -1: none; -2: more than one
    // The default comparison covers both the texts and the highlight, so one EXPECT_EQ checks a
    // whole pane.
    bool operator==(const PaneView&) const = default;
};

// GoogleTest finds this operator by argument-dependent lookup and uses it when a comparison of two
// views fails, so it has to stay in the namespace of PaneView. The brackets around each row make
// trailing blanks visible.
std::ostream& operator<<(std::ostream& out, const PaneView& view) {
    out << "highlighted row " << view.highlightedRow << ", rows:";
    for (const std::string& row : view.rows) {
        out << " [" << row << "]";
    }
    return out;
}

// Reads the screen as it stands at the moment of the call. The column chooses the pane, and the
// rows and the highlight are read separately, so a pane without the focus can be viewed too.
PaneView viewOf(const DialogRig& rig, int column) {
    PaneView view;
    for (int r = 0; r < paneRows; ++r) {
        view.rows.push_back(rig.text(layout::firstPaneRow + r, column, layout::entryWidth));
    }
    view.highlightedRow = highlightedPaneRow(rig.screen(), column);
    return view;
}

// The window from record firstShown, with record `highlighted` lit (-1: none).
PaneView expectedView(const std::vector<std::string>& records, std::int64_t firstShown,
                      std::int64_t highlighted) {
    PaneView view;
    for (std::int64_t r = 0; r < paneRows; ++r) {
        const std::int64_t index = firstShown + r;
        // With 4 records and firstShown 0, rows 0 to 3 hold records and rows 4 to 9 are blank.
        // Only the upper end is tested here, so firstShown must not be negative.
        view.rows.push_back(index < static_cast<std::int64_t>(records.size())
                                ? records[static_cast<std::size_t>(index)]
                                : blankEntry);
    }
    // Turns a record index into a row of the window: record 24 in a window that starts at 15 is
    // row 9.
    view.highlightedRow = highlighted < 0 ? -1 : static_cast<int>(highlighted - firstShown);
    return view;
}

// Runs the keys and returns the pane as it stood after each of them.
std::vector<PaneView> viewsAfterEachKey(DialogRig& rig, const std::vector<std::string>& keys,
                                        int column) {
    std::vector<PaneView> views;
    // The hook before key n sees the pane as key n-1 left it, so the hooks start at 1 and the view
    // after the last key is taken once run returns. Four keys give hooks 1, 2 and 3 plus the final
    // view, and views[i] belongs to keys[i].
    for (std::size_t next = 1; next < keys.size(); ++next) {
        // The hooks write into the local vector by reference, and have to be registered before run
        // plays the keys.
        rig.console().beforeKey(next, [&] { views.push_back(viewOf(rig, column)); });
    }
    rig.run(keys);
    views.push_back(viewOf(rig, column));
    return views;
}

std::vector<std::string> repeated(const std::string& key, int times) {
    return std::vector<std::string>(static_cast<std::size_t>(times), key);
}

// The first list is taken by value, so the caller's own list stays unchanged unless the result is
// assigned back to it.
std::vector<std::string> joined(std::vector<std::string> keys,
                                const std::vector<std::string>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

// The format must consume exactly one int. The names built here are at most 12 characters long;
// snprintf would cut anything over 31 instead of overrunning the buffer.
std::string numbered(const char* format, int n) {
    char name[32];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

enum class PaneKind { Files, Directories };

struct Pane {
    PaneKind kind;
    const char* name;
    int column;
};

// Tests that loop over this list hold both panes to the same expectations. The name serves only to
// tell the panes apart in failure messages.
const std::vector<Pane> bothPanes = {{PaneKind::Files, "file pane", filePaneColumn},
                                     {PaneKind::Directories, "directory pane", dirPaneColumn}};

// Fills the root of C: so that the pane holds `count` records; returns their texts.
// The file pane lists F00.TXT, F01.TXT, ...; the directory pane D00, D01, ...,
// then TMP and the three drive entries, so it needs at least four records. Tab
// from the name field gives either pane the focus (an empty file list is skipped).
std::vector<std::string> fillPane(DialogRig& rig, PaneKind kind, int count) {
    std::vector<std::string> records;
    if (kind == PaneKind::Files) {
        // Two digits keep the names in numeric order when sorted as text, up to 100 files. The
        // record pads the name to eight cells before the dot: F07.TXT becomes F07, five blanks and
        // .TXT, twelve cells in all.
        for (int i = 0; i < count; ++i) {
            rig.tree.writeFile(numbered("c/F%02d.TXT", i));
            records.push_back(numbered("F%02d     .TXT", i));
        }
        return records;
    }
    // Four entries are in the pane anyway, so 25 records need 21 directories, D00 to D20, and 4
    // records need none.
    for (int i = 0; i < count - 4; ++i) {
        rig.tree.makeDirectory(numbered("c/D%02d", i));
        records.push_back(numbered("D%02d         ", i));
    }
    // Nothing is created for these entries: TMP and the drives A, C and D come with the rig. They
    // follow the D directories in the order the pane shows them.
    for (const char* entry : {"TMP         ", "[-A-]       ", "[-C-]       ", "[-D-]       "}) {
        records.emplace_back(entry);
    }
    return records;
}

// A step may press several keys, but only the view after its last key is compared. The positions
// are those expected at that point.
struct Step {
    std::string label;
    std::vector<std::string> keys;
    std::int64_t firstShown;
    std::int64_t highlighted;  // record index
};

struct Scroll {
    int count;
    std::vector<Step> steps;  // the first step gives the pane the focus
};

TEST(ListPanes, ScrollingKeyByKey) {
    // The counts lie around the pane's ten rows: 25 scrolls a long way, 11 scrolls by one, 10 just
    // fits, and 4 and 1 leave blank rows. After End the last record is lit and the window starts
    // at count - 10, or at 0 for a shorter list: 25 gives 15 and 24, 4 gives 0 and 3.
    const std::vector<Scroll> scrolls = {
        {25,
         {{"pane takes the focus", {keys::tab}, 0, 0},
          {"Down, nine times", repeated(keys::down, 9), 0, 9},
          {"Down on row 9 scrolls", {keys::down}, 1, 10},
          {"End", {keys::end}, 15, 24},
          {"Down on the last record", {keys::down}, 15, 24},
          {"Up, nine times", repeated(keys::up, 9), 15, 15},
          {"Up on row 0 scrolls back", {keys::up}, 14, 14},
          {"Home", {keys::home}, 0, 0},
          {"Up on the first record", {keys::up}, 0, 0}}},
        {4,
         {{"pane takes the focus", {keys::tab}, 0, 0},
          {"End", {keys::end}, 0, 3},
          {"Down on the last record", {keys::down}, 0, 3},
          {"Home", {keys::home}, 0, 0},
          {"Up on the first record", {keys::up}, 0, 0}}},
        {10,
         {{"pane takes the focus", {keys::tab}, 0, 0},
          {"End", {keys::end}, 0, 9},
          {"Down on the last record", {keys::down}, 0, 9}}},
        {11,
         {{"pane takes the focus", {keys::tab}, 0, 0},
          {"Down, nine times", repeated(keys::down, 9), 0, 9},
          {"Down on row 9", {keys::down}, 1, 10},
          {"Down on the last record", {keys::down}, 1, 10}}},
        {1,
         {{"pane takes the focus", {keys::tab}, 0, 0},
          {"Up", {keys::up}, 0, 0},
          {"Down", {keys::down}, 0, 0},
          {"End", {keys::end}, 0, 0},
          {"Home", {keys::home}, 0, 0}}},
    };
    for (const Scroll& scroll : scrolls) {
        for (const Pane& pane : bothPanes) {
            // The directory pane cannot hold fewer than its four fixed entries, so the list of one
            // record is tried in the file pane only.
            if (pane.kind == PaneKind::Directories && scroll.count < 4) {
                continue;
            }
            SCOPED_TRACE(std::string(pane.name) + " of " + std::to_string(scroll.count));
            DialogRig rig;
            const auto records = fillPane(rig, pane.kind, scroll.count);
            std::vector<std::string> keys;
            // Maps each step to its view. In the list of 25 the first steps have 1, 9, 1 and 1
            // keys, so their views are 0, 9, 10 and 11.
            std::vector<std::size_t> lastKeyOfStep;
            for (const Step& step : scroll.steps) {
                keys = joined(keys, step.keys);
                // A step needs at least one key; an empty first step would make this subtraction
                // wrap round.
                lastKeyOfStep.push_back(keys.size() - 1);
            }
            const auto views = viewsAfterEachKey(rig, keys, pane.column);
            // Stops the test here on a mismatch, because the indexes below are only valid with one
            // view per key.
            ASSERT_EQ(views.size(), keys.size());
            for (std::size_t s = 0; s < scroll.steps.size(); ++s) {
                const Step& step = scroll.steps[s];
                EXPECT_EQ(views[lastKeyOfStep[s]],
                          expectedView(records, step.firstShown, step.highlighted))
                    << step.label;
            }
            // Up on the first record and Down on the last one change nothing, yet they count as
            // accepted keys and stay silent.
            EXPECT_EQ(rig.console().beeps(), 0);
        }
    }
}

// Here the cursor is a row of the window, not a record index: the lit record is firstShown +
// cursor. Each case starts from the raw position a key leaves, which may lie outside the list, and
// gives the position after clamping.
TEST(ListPanes, ClampsBringCursorAndWindowBackIntoTheList) {
    struct Case {
        std::string name;
        std::int64_t count;
        ListPane before;
        std::int64_t cursor, firstShown;
    };
    const auto at = [](std::int64_t cursor, std::int64_t firstShown) {
        return ListPane{true, cursor, firstShown};
    };
    // End starts from cursor and firstShown both equal to the count. For 25 records that becomes
    // row 9 of a window at 15, which is record 24; for 4 records it becomes row 3 of a window at
    // 0. Down on row 9 gives cursor 10, which turns into row 9 with the window one record further
    // on.
    const std::vector<Case> cases = {
        {"25: focus", 25, at(0, 0), 0, 0},
        {"25: nine Downs", 25, at(9, 0), 9, 0},
        {"25: Down on row 9 (clamp 2)", 25, at(10, 0), 9, 1},
        {"25: End (clamps 1, 2, 3)", 25, at(25, 25), 9, 15},
        {"25: Down after End (clamps 2, 3)", 25, at(10, 15), 9, 15},
        {"25: nine Ups", 25, at(0, 15), 0, 15},
        {"25: Up on row 0 (clamp 5)", 25, at(-1, 15), 0, 14},
        {"25: Home", 25, at(0, 0), 0, 0},
        {"25: Up on the first record (clamp 5)", 25, at(-1, 0), 0, 0},
        {"4: End (clamps 1, 3, 4)", 4, at(4, 4), 3, 0},
        {"4: Down on the last record (clamp 1)", 4, at(4, 0), 3, 0},
        {"4: Home", 4, at(0, 0), 0, 0},
        {"10: End", 10, at(10, 10), 9, 0},
        {"10: Down on the last record", 10, at(10, 0), 9, 0},
        {"11: Down on row 9", 11, at(10, 0), 9, 1},
        {"11: Down on the last record", 11, at(10, 1), 9, 1},
        {"1: Up", 1, at(-1, 0), 0, 0},
        {"1: Down", 1, at(1, 0), 0, 0},
        {"1: End", 1, at(1, 1), 0, 0},
        {"40,000: End, past the 16-bit range", 40000, at(40000, 40000), 9, 39990},
        {"100,000: End", 100000, at(100000, 100000), 9, 99990},
        {"100,000: Up on row 0 at the end", 100000, at(-1, 99990), 0, 99989},
    };
    for (const Case& c : cases) {
        // clampPane changes the pane in place, so it works on a copy of the table's entry.
        ListPane pane = c.before;
        clampPane(pane, c.count);
        EXPECT_EQ(pane.cursor, c.cursor) << c.name;
        EXPECT_EQ(pane.firstShown, c.firstShown) << c.name;
        EXPECT_TRUE(pane.active) << c.name;
    }
}

TEST(ListPanes, SelectedNameFromARecord) {
    // A record is eight name cells followed by four for the dot and extension. Blanks at the end
    // of the name part are dropped and the last four cells are kept as they are, so FOO keeps four
    // of its nine blanks, and MAKEFILE, which fills its eight cells, keeps all four.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"README  .TXT", "README.TXT"}, {"MAKEFILE    ", "MAKEFILE    "},
        {"FOO         ", "FOO    "},    {"SUBDIR      ", "SUBDIR    "},
        {"..          ", "..    "},     {"[-D-]       ", "[-D-]    "},
        {"OLD     .DIR", "OLD.DIR"},    {"PROJECT .V2 ", "PROJECT.V2 "},
    };
    for (const auto& [record, name] : cases) {
        EXPECT_EQ(nameFromRecord(record), name) << "[" << record << "]";
    }
}

TEST(ListPanes, FourFunctionKeysActAsHomeUpEndAndDown) {
    struct Case {
        std::string name;
        std::string key;
        std::int64_t firstShown, highlighted;
    };
    // Their scan codes are the letters g, h, o and p, upper-cased to G, H, O and P.
    const std::vector<Case> cases = {
        {"Ctrl+F10 as Home", keys::extended('g'), 0, 0},
        {"Alt+F1 as Up", keys::extended('h'), 0, 2},
        {"Alt+F8 as End", keys::extended('o'), 15, 24},
        {"Alt+F9 as Down", keys::extended('p'), 0, 4},
    };
    for (const Pane& pane : bothPanes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(pane.name) + ": " + c.name);
            DialogRig rig;
            const auto records = fillPane(rig, pane.kind, 25);
            // Three Downs put the highlight on record 3 with the window at 0. From there Home, Up,
            // Down and End lead to records 0, 2, 4 and 24, so no two of the keys can be confused.
            rig.run({keys::tab, keys::down, keys::down, keys::down, c.key});
            EXPECT_EQ(viewOf(rig, pane.column), expectedView(records, c.firstShown, c.highlighted));
            EXPECT_EQ(rig.console().beeps(), 0);
        }
    }
}

TEST(ListPanes, OtherKeysBeepAndChangeNothing) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"PgUp", keys::pageUp}, {"PgDn", keys::pageDown}, {"Left", keys::left},
        {"letter f", "f"},      {"letter D", "D"},        {"digit 7", "7"},
    };
    for (const Pane& pane : bothPanes) {
        for (const auto& [name, key] : cases) {
            SCOPED_TRACE(std::string(pane.name) + ": " + name);
            DialogRig rig;
            const auto records = fillPane(rig, pane.kind, 25);
            // Record 2 is neither at the top nor at the end of the list, so a key that moved the
            // highlight either way would show up in the view.
            rig.run({keys::tab, keys::down, keys::down, key});
            EXPECT_EQ(viewOf(rig, pane.column), expectedView(records, 0, 2));
            // The one beep belongs to the last key, as Tab and the two Downs are silent.
            EXPECT_EQ(rig.console().beeps(), 1);
        }
    }
}

TEST(ListPanes, LeavingKeepsTheWindowAndComingBackStartsAtTheTop) {
    DialogRig rig;
    const auto records = fillPane(rig, PaneKind::Files, 25);
    // End in the file pane, Tab to the directory pane, Shift+Tab back.
    const auto views =
        viewsAfterEachKey(rig, {keys::tab, keys::end, keys::tab, keys::shiftTab}, filePaneColumn);
    // The views follow the keys: 0 is Tab, 1 End, 2 the second Tab and 3 Shift+Tab. The file pane
    // is watched throughout, also while the directory pane has the focus.
    EXPECT_EQ(views[2], expectedView(records, 15, -1)) << "left scrolled, no highlight";
    EXPECT_EQ(views[3], expectedView(records, 0, 0)) << "back at the first record";
}

TEST(ListPanes, NoMatchingFiles) {
    DialogRig rig;
    rig.tree.writeFile("c/README.TXT");
    rig.tree.makeDirectory("c/SUB");
    std::vector<Focus> focusAfter;
    // Records the focus after Tab; the focus after Shift+Tab is added once run returns. Together
    // they show that the empty file list is passed over in both directions.
    rig.console().beforeKey(1, [&] { focusAfter.push_back(rig.focus()); });
    rig.run({keys::tab, keys::shiftTab}, "*.XYZ");
    focusAfter.push_back(rig.focus());

    // clang-format off
    EXPECT_EQ(screenText(rig.screen(), layout::filePaneBox), R"(
┌──────────────┐
│              │
│              │
│              │
│    keine     │
│   Dateien    │
│              │
│              │
│              │
│              │
│              │
└──────────────┘
)");
    // Every cell carries the same mark, so no row of the empty pane stands out as highlighted.
    EXPECT_EQ(colourMap(rig.screen(), layout::filePaneBox), R"(
................
................
................
................
................
................
................
................
................
................
................
................
)");
    // clang-format on
    ASSERT_EQ(focusAfter.size(), 2u);
    EXPECT_EQ(focusAfter[0], Focus::DirectoryList) << "Tab from the name field";
    EXPECT_EQ(focusAfter[1], Focus::NameField) << "Shift+Tab from the directory pane";
    EXPECT_EQ(rig.console().beeps(), 0);
}

TEST(ListPanes, EnterTakesTheHighlightedNameWithItsTrailingBlanks) {
    struct Case {
        std::string file;
        std::string field;  // the name field's 14 cells
        std::string result;
    };
    // The blanks taken from the record show as the gap before the underscore: FOO fills seven
    // cells, three letters and four blanks. They do not reach the result, which is C:\FOO.
    const std::vector<Case> cases = {
        {"MAKEFILE", "MAKEFILE    _ ", "C:\\MAKEFILE"},
        {"FOO", "FOO    _      ", "C:\\FOO"},
        {"README.TXT", "README.TXT_   ", "C:\\README.TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        DialogRig rig;
        rig.tree.writeFile("c/" + c.file);
        std::string field;
        // This start value and the 0 below differ from what is expected, so the checks fail if the
        // hook never runs.
        Focus focus = Focus::None;
        int highlightedFile = 0;
        // Key 2 is the second Enter, so the hook sees what the first one did: the name in the
        // field, the focus moved there and the pane without highlight.
        rig.console().beforeKey(2, [&] {
            field = rig.text(layout::nameRow, layout::nameColumn, layout::nameWidth);
            focus = rig.focus();
            highlightedFile = highlightedPaneRow(rig.screen(), filePaneColumn);
        });
        // Tab to the file pane, Enter takes the name, Enter in the field accepts it.
        const auto outcome = rig.run({keys::tab, keys::enter, keys::enter});
        EXPECT_EQ(field, c.field);
        EXPECT_EQ(focus, Focus::NameField);
        EXPECT_EQ(highlightedFile, -1) << "the file pane left without highlight";
        EXPECT_EQ(outcome.result, c.result);
    }
}

TEST(ListPanes, AHundredThousandFilesScrollToTheirEnd) {
    constexpr int count = 100000;
    DialogRig rig;
    std::vector<std::string> records;
    records.reserve(count);
    const fs::path root = rig.tree.path("c");
    for (int i = 0; i < count; ++i) {
        const std::string name = numbered("N%06d", i);
        // O_EXCL makes the call fail if the name exists, so each pass creates a new file. Each
        // descriptor is closed in the same pass, since keeping 100,000 open would run into the
        // process limit.
        const int fd = ::open((root / name).c_str(), O_CREAT | O_WRONLY | O_EXCL, 0644);
        ASSERT_GE(fd, 0) << name;
        ::close(fd);
        // N and six digits take seven cells, and five blanks fill the record up to twelve. The
        // fixed number of digits keeps creation order and sorted order the same.
        records.push_back(name + "     ");
    }
    const auto views = viewsAfterEachKey(
        rig, {keys::tab, keys::end, keys::up, keys::down, keys::down}, filePaneColumn);
    ASSERT_EQ(views.size(), 5u);
    EXPECT_EQ(views[0], expectedView(records, 0, 0)) << "focus";
    EXPECT_EQ(views[1], expectedView(records, count - 10, count - 1)) << "End";
    // Up moves from row 9 to row 8 inside the window, so the window stays at record 99990.
    EXPECT_EQ(views[2], expectedView(records, count - 10, count - 2)) << "Up";
    EXPECT_EQ(views[3], expectedView(records, count - 10, count - 1)) << "Down";
    EXPECT_EQ(views[4], expectedView(records, count - 10, count - 1)) << "Down on the last";
    // Each record takes 14 bytes in the scratch file, two more than the twelve cells shown, so the
    // whole listing is 1,400,000 bytes.
    EXPECT_EQ(fs::file_size(fs::path(rig.scratchDirectory()) / "dummy1.tmp"),
              static_cast<std::uintmax_t>(count) * 14u);
}

}  // namespace
}  // namespace fileopen::test
