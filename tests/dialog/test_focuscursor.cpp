// The cursor on what has the focus: the insertion point of the name field, the
// first character of the highlighted entry, the first character of the focused
// button; it follows every key, click and wheel step, and goes with the dialog.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/dialogrig.h"
#include "support/keys.h"
#include "support/layout.h"
#include "support/mousescript.h"

namespace fileopen::test {

std::ostream& operator<<(std::ostream& out, const CursorPlace& place) {
    return out << place.row << "," << place.column;
}

namespace {

struct Step {
    std::string what;
    Script input;
    std::optional<CursorPlace> cursor;  // after the input; nothing: none placed
};

// Runs the steps' input as one dialog call and gives the placed cursor after each
// step: just before the next step's first event, and at the end for the last.
std::vector<std::optional<CursorPlace>> cursorsAfterEachStep(DialogRig& rig,
                                                             const std::vector<Step>& steps) {
    std::vector<std::optional<CursorPlace>> cursors;
    Script all;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i > 0) {
            rig.console().beforeKey(
                all.size(), [&rig, &cursors] { cursors.push_back(rig.screen().placedCursor()); });
        }
        all = then(all, steps[i].input);
    }
    rig.console().addInput(all);
    rig.run({});
    cursors.push_back(rig.screen().placedCursor());
    return cursors;
}

void expectCursors(DialogRig& rig, const std::vector<Step>& steps) {
    const std::vector<std::optional<CursorPlace>> cursors = cursorsAfterEachStep(rig, steps);
    ASSERT_EQ(cursors.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(cursors[i], steps[i].cursor) << "after " << steps[i].what;
    }
}

// Twelve files, F01.TXT to F12.TXT, and the directory SUB on drive C:, where the
// dialog starts: the directory list holds SUB, TMP and the drives A, C and D.
class FocusCursor : public ::testing::Test {
  protected:
    DialogRig rig;

    void SetUp() override {
        for (int i = 1; i <= 12; ++i) {
            const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
            rig.tree.writeFile("c/F" + number + ".TXT", "x");
        }
        rig.tree.writeFile("c/SUB/INSIDE.TXT", "x");
    }
};

CursorPlace field(int characters) {
    return {layout::nameRow, layout::nameColumn + characters};
}
CursorPlace fileEntry(int row) {
    return {layout::firstPaneRow + row, layout::filePaneColumn};
}
CursorPlace dirEntry(int row) {
    return {layout::firstPaneRow + row, layout::dirPaneColumn};
}
constexpr CursorPlace ok{layout::buttonRow, layout::okColumn};
constexpr CursorPlace cancel{layout::buttonRow, layout::cancelColumn};

TEST_F(FocusCursor, FollowsEachKeyAcrossTheStops) {
    expectCursors(
        rig, {
                 {"the start: the field holds *.*", {}, field(3)},
                 {"a letter typed", keyScript({"X"}), field(4)},
                 {"Backspace", keyScript({keys::backspace}), field(3)},
                 {"Backspace again", keyScript({keys::backspace}), field(2)},
                 {"Tab to the file list", keyScript({keys::tab}), fileEntry(0)},
                 {"Down", keyScript({keys::down}), fileEntry(1)},
                 {"End, the window scrolled", keyScript({keys::end}), fileEntry(9)},
                 {"Down on the last entry", keyScript({keys::down}), fileEntry(9)},
                 {"Up", keyScript({keys::up}), fileEntry(8)},
                 {"Home", keyScript({keys::home}), fileEntry(0)},
                 {"Tab to the directory list", keyScript({keys::tab}), dirEntry(0)},
                 {"Down", keyScript({keys::down}), dirEntry(1)},
                 {"End, a drive entry", keyScript({keys::end}), dirEntry(4)},
                 {"Tab to OK", keyScript({keys::tab}), ok},
                 {"Tab to Cancel", keyScript({keys::tab}), cancel},
                 {"Tab to the name field", keyScript({keys::tab}), field(2)},
                 {"Shift+Tab to Cancel", keyScript({keys::shiftTab}), cancel},
                 {"Shift+Tab to OK", keyScript({keys::shiftTab}), ok},
                 {"Shift+Tab to the directory list", keyScript({keys::shiftTab}), dirEntry(0)},
                 {"Enter on SUB: its listing, .. first", keyScript({keys::enter}), dirEntry(0)},
                 {"Shift+Tab to the file list", keyScript({keys::shiftTab}), fileEntry(0)},
                 {"Enter takes INSIDE.TXT into the field", keyScript({keys::enter}), field(10)},
                 {"Esc", keyScript({keys::esc}), std::nullopt},
             });
}

TEST_F(FocusCursor, FollowsEachClickAndWheelStep) {
    expectCursors(rig,
                  {
                      {"the start", {}, field(3)},
                      {"a click on the third directory", click(dirRow(2)), dirEntry(2)},
                      {"the wheel down over the file list", wheel(fileRow(0), false), fileEntry(3)},
                      {"the wheel down twice more", wheel(fileRow(5), false, 2), fileEntry(9)},
                      {"the wheel up", wheel(fileRow(5), true), fileEntry(6)},
                      {"a click on a file", click(fileRow(1)), fileEntry(1)},
                      {"a click on the field", click(nameField), field(3)},
                      {"the wheel over the directory list", wheel(dirRow(0), false), dirEntry(3)},
                      {"a click below the entries changes nothing", click(dirRow(8)), dirEntry(3)},
                      {"a double click on TMP", doubleClick(dirRow(1)), dirEntry(0)},
                      {"a click on Cancel", click(cancelButton), std::nullopt},
                  });
}

// The dialog's focus is gone with the dialog: a program that opens it again, or
// draws on the console meanwhile, finds no cursor placed.
TEST_F(FocusCursor, GoesWithTheDialogHoweverItEnds) {
    rig.run({keys::tab, keys::esc});
    EXPECT_FALSE(rig.screen().placedCursor().has_value()) << "after Esc";
    EXPECT_TRUE(rig.run({keys::tab, keys::tab, keys::tab, keys::enter}).result.has_value());
    EXPECT_FALSE(rig.screen().placedCursor().has_value()) << "after OK";
    rig.run({keys::tab});  // the keys run out: the call is abandoned by an exception
    EXPECT_FALSE(rig.screen().placedCursor().has_value()) << "after a failure";
}

// A caller's mask longer than the field (the C++ call takes any text) runs past
// the screen's edge; the cursor stays on its last column rather than fail.
TEST_F(FocusCursor, StaysOnTheScreenPastALongMask) {
    rig.console().beforeKey(0, [this] {
        EXPECT_EQ(rig.screen().placedCursor(), (CursorPlace{layout::nameRow, screenColumns}));
    });
    EXPECT_EQ(rig.run({keys::esc}, std::string(50, 'A')).result, "");
}

}  // namespace
}  // namespace fileopen::test
