// The file-name field: what typing shows and what Enter returns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dialogrig.h"
#include "support/keys.h"
#include "support/layout.h"

namespace fileopen::test {
namespace {

// Feeds key lists to the dialog and checks the name field's row, the beeps and the returned path
// or mask. The lists are put together from small pieces, and most begin by deleting the mask the
// field opens with. Where a state in the middle of a run matters, captureBeforeKey must be called
// before run, with the index of a key counted from 0; the captured screen is then the one left by
// the keys before it. Other checks read the last screen, with the dialog still open when no key
// ended it.
std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Makes one key of each character, since the rig takes a key as a string of its own.
std::vector<std::string> typed(const std::string& text) {
    std::vector<std::string> keys;
    for (char c : text) {
        keys.emplace_back(1, c);
    }
    return keys;
}

// Three keys, because the field opens with the three characters of "*.*".
const std::vector<std::string> clearMask = {keys::backspace, keys::backspace, keys::backspace};

struct FieldCase {
    std::string name;
    std::vector<std::string> keys;
    std::string row;  // the name field's row of the dialog
    // A beep marks a key the field does not accept. A character dropped because the field is full,
    // or Backspace with nothing to delete, counts none.
    int beeps;
};

// clang-format off
// The colours of the name field's row while the field has the focus: its 14 cells
// highlighted.
const std::string fieldHighlighted = R"(
..............HHHHHHHHHHHHHH............
)";
// clang-format on

TEST(NameField, TypingShowsInTheField) {
    // clang-format off
    const std::vector<FieldCase> cases = {
        {"opens with the mask", {},
         "│ Dateiname: [*.*_                   ] │", 0},
        {"letters keep their case", concat(clearMask, typed("Read.Me")),
         "│ Dateiname: [Read.Me_               ] │", 0},
        {"all accepted characters", concat(clearMask, typed("aZ09.-*?")),
         "│ Dateiname: [aZ09.-*?_              ] │", 0},
        {"the thirteenth character is dropped without a beep",
         concat(clearMask, typed("abcdefghijklm")),
         "│ Dateiname: [abcdefghijkl_          ] │", 0},
        {"backspace on an empty field changes nothing",
         concat(clearMask, {keys::backspace, keys::backspace}),
         "│ Dateiname: [_                      ] │", 0},
        {"backspace moves the marker back", {keys::backspace},
         "│ Dateiname: [*._                    ] │", 0},
        {"keys outside the set beep",
         {" ", "_", "\\", ":", "\x94", keys::up, keys::pageDown, keys::home},
         "│ Dateiname: [*.*_                   ] │", 8},
    };
    // clang-format on
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        DialogRig rig;
        rig.run(c.keys);
        // The line breaks are added because screenText begins and ends its text with one.
        EXPECT_EQ(screenText(rig.screen(), layout::nameBar), "\n" + c.row + "\n");
        // The highlight covers all 14 cells whatever the length of the text, so one colour map
        // serves each case.
        EXPECT_EQ(colourMap(rig.screen(), layout::nameBar), fieldHighlighted);
        EXPECT_EQ(rig.focus(), Focus::NameField);
        EXPECT_EQ(rig.console().beeps(), c.beeps);
    }
}

struct AcceptCase {
    std::string name;
    std::vector<std::string> keys;
    std::string result;
};

// The upper case comes with the accepted path only; while typing, the field keeps the case, as the
// test above shows. Of the thirteen letters the "m" is dropped, so the path ends in "L".
TEST(NameField, EnterOnAPlainNameAcceptsItInUpperCase) {
    const std::vector<AcceptCase> cases = {
        {"typed name", concat(clearMask, typed("readme.txt")), "C:\\README.TXT"},
        {"mixed case", concat(clearMask, typed("Make-File")), "C:\\MAKE-FILE"},
        {"twelve of thirteen", concat(clearMask, typed("abcdefghijklm")), "C:\\ABCDEFGHIJKL"},
        {"empty field gives the directory", clearMask, "C:\\"},
    };
    for (const AcceptCase& c : cases) {
        DialogRig rig;
        const auto outcome = rig.run(concat(c.keys, {keys::enter}));
        EXPECT_EQ(outcome.result, c.result) << c.name;
        EXPECT_EQ(rig.scratchDirectory(), "") << c.name;
    }
}

// A name with a wildcard does not end the dialog but filters the files, so Esc is added to end the
// run.
TEST(NameField, WildcardEnterAppliesTheMaskAndKeepsTheFocus) {
    DialogRig rig;
    rig.tree.writeFile("c/NOTES.TXT");
    rig.tree.writeFile("c/PROGRAM.EXE");
    const auto keys = concat(clearMask, concat(typed("*.txt"), {keys::enter, keys::esc}));
    // The last key is Esc, at index 9 after three Backspaces, five characters and Enter. Capturing
    // before it shows the screen after Enter was handled.
    rig.captureBeforeKey(keys.size() - 1);
    const auto outcome = rig.run(keys);
    // The lists are rebuilt with the new mask; the field has the focus again.
    const std::size_t shown = keys.size() - 1;
    EXPECT_EQ(
        rig.capturedText(shown, layout::firstPaneRow, layout::filePaneColumn, layout::entryWidth),
        "NOTES   .TXT");
    // PROGRAM.EXE does not fit the new mask, so the row under the only match is blank.
    EXPECT_EQ(rig.capturedText(shown, layout::firstPaneRow + 1, layout::filePaneColumn,
                               layout::entryWidth),
              "            ");
    EXPECT_EQ(rig.capturedText(shown, layout::nameRow, layout::nameColumn, layout::nameWidth),
              "*.txt_        ");
    EXPECT_EQ(focusOf(rig.captured(shown)), Focus::NameField);
    EXPECT_EQ(outcome.result, "");
    // The mask is handed back although Esc cancelled the dialog, and in the case it was typed.
    EXPECT_EQ(outcome.mask, "*.txt");
}

TEST(NameField, QuestionMarkIsAWildcardToo) {
    DialogRig rig;
    rig.tree.writeFile("c/A1");
    rig.tree.writeFile("c/B1");
    rig.run(concat(clearMask, concat(typed("A?"), {keys::enter})));
    EXPECT_EQ(rig.text(layout::firstPaneRow, layout::filePaneColumn, layout::entryWidth),
              "A1          ");
    EXPECT_EQ(rig.text(layout::firstPaneRow + 1, layout::filePaneColumn, layout::entryWidth),
              "            ");
}

// Leaving the field in either direction must remove both the marker and the highlight. The second
// colour check is on the cell where the marker stood.
TEST(NameField, TabAndShiftTabShowTheTextUnhighlighted) {
    const std::vector<std::pair<std::string, Focus>> cases = {
        {keys::tab, Focus::FileList},
        {keys::shiftTab, Focus::CancelButton},
    };
    for (const auto& [key, focus] : cases) {
        DialogRig rig;
        rig.tree.writeFile("c/X.TXT");
        rig.run(concat(clearMask, {"a", key}));
        EXPECT_EQ(rig.text(layout::nameRow, layout::nameColumn, 4), "a   ");
        EXPECT_EQ(rig.colours(layout::nameRow, layout::nameColumn), "0/7");
        EXPECT_EQ(rig.colours(layout::nameRow, layout::nameColumn + 1), "0/7");
        EXPECT_EQ(rig.focus(), focus);
    }
}

// The limit of twelve applies to typing, not to a mask passed in. The first "x" is dropped at 13
// characters, two Backspaces leave 11, and the second "x" fits as the twelfth.
TEST(NameField, AMaskLongerThanTwelveIsShownWholeAndBlocksTyping) {
    DialogRig rig;
    rig.captureBeforeKey(1);
    rig.run({"x", keys::backspace, keys::backspace, "x"}, "*.abcdefghijk");  // 13 characters
    // One cell more than the field's width is read, as 13 characters and the marker fill all 14
    // and the cell after them must stay blank.
    EXPECT_EQ(rig.capturedText(1, layout::nameRow, layout::nameColumn, layout::nameWidth + 1),
              "*.abcdefghijk_ ");
    EXPECT_EQ(rig.console().beeps(), 0);
    EXPECT_EQ(rig.text(layout::nameRow, layout::nameColumn, layout::nameWidth), "*.abcdefghix_ ");
}

TEST(NameField, NameTakenFromTheListKeepsItsBlanks) {
    DialogRig rig;
    rig.tree.writeFile("c/FOO");
    // FOO from the list is "FOO" and four blanks: typing goes after the blanks,
    // the blanks count toward the twelve, Backspace takes them one at a time.
    std::vector<std::string> keys = {keys::tab, keys::enter};
    // Seven cells are taken by FOO and its blanks, so only "xyz12" fits and the "3" is dropped.
    keys = concat(keys, typed("xyz123"));
    keys = concat(keys, std::vector<std::string>(5, keys::backspace));
    keys.push_back(keys::enter);
    // Tab and Enter are keys 0 and 1 and the six characters keys 2 to 7, so 8 is the first
    // Backspace and 13 the final Enter.
    rig.captureBeforeKey(8);
    rig.captureBeforeKey(13);
    const auto outcome = rig.run(keys);
    EXPECT_EQ(rig.capturedText(8, layout::nameRow, layout::nameColumn, layout::nameWidth),
              "FOO    xyz12_ ");
    EXPECT_EQ(rig.capturedText(13, layout::nameRow, layout::nameColumn, layout::nameWidth),
              "FOO    _      ");
    // The four blanks still in the field do not reach the returned path.
    EXPECT_EQ(outcome.result, "C:\\FOO");
}

}  // namespace
}  // namespace fileopen::test
