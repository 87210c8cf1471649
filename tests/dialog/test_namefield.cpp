// The file-name field: what typing shows and what Enter returns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dialogrig.h"
#include "support/keys.h"

namespace fileopen::test {
namespace {

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::string> typed(const std::string& text) {
    std::vector<std::string> keys;
    for (char c : text) {
        keys.emplace_back(1, c);
    }
    return keys;
}

const std::vector<std::string> clearMask = {keys::backspace, keys::backspace, keys::backspace};

struct FieldCase {
    std::string name;
    std::vector<std::string> keys;
    std::string field;  // 14 cells from row 4, column 34
    int beeps;
};

TEST(NameField, TypingShowsInTheField) {
    const std::vector<FieldCase> cases = {
        {"opens with the mask", {}, "*.*_          ", 0},
        {"letters keep their case", concat(clearMask, typed("Read.Me")), "Read.Me_      ", 0},
        {"all accepted characters", concat(clearMask, typed("aZ09.-*?")), "aZ09.-*?_     ", 0},
        {"the thirteenth character is dropped without a beep",
         concat(clearMask, typed("abcdefghijklm")), "abcdefghijkl_ ", 0},
        {"backspace on an empty field changes nothing",
         concat(clearMask, {keys::backspace, keys::backspace}), "_             ", 0},
        {"backspace moves the marker back", {keys::backspace}, "*._           ", 0},
        {"keys outside the set beep",
         {" ", "_", "\\", ":", "\x94", keys::up, keys::pageDown, keys::home},
         "*.*_          ",
         8},
    };
    for (const FieldCase& c : cases) {
        DialogRig rig;
        rig.run(c.keys);
        EXPECT_EQ(rig.text(4, 34, 14), c.field) << c.name;
        EXPECT_EQ(rig.colours(4, 34), "15/7") << c.name;
        EXPECT_EQ(rig.console().beeps(), c.beeps) << c.name;
        EXPECT_EQ(rig.text(4, 57, 1), "]") << c.name;
    }
}

struct AcceptCase {
    std::string name;
    std::vector<std::string> keys;
    std::string result;
};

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

TEST(NameField, WildcardEnterAppliesTheMaskAndKeepsTheFocus) {
    DialogRig rig;
    rig.tree.writeFile("c/NOTES.TXT");
    rig.tree.writeFile("c/PROGRAM.EXE");
    const auto keys = concat(clearMask, concat(typed("*.txt"), {keys::enter, keys::esc}));
    rig.captureBeforeKey(keys.size() - 1);
    const auto outcome = rig.run(keys);
    // The lists are rebuilt with the new mask; the field has the focus again.
    const std::size_t shown = keys.size() - 1;
    EXPECT_EQ(rig.capturedText(shown, 10, 24, 12), "NOTES   .TXT");
    EXPECT_EQ(rig.capturedText(shown, 11, 24, 12), "            ");
    EXPECT_EQ(rig.capturedText(shown, 4, 34, 14), "*.txt_        ");
    EXPECT_EQ(rig.captured(shown).cell(4, 34).text, 15);
    EXPECT_EQ(outcome.result, "");
    EXPECT_EQ(outcome.mask, "*.txt");
}

TEST(NameField, QuestionMarkIsAWildcardToo) {
    DialogRig rig;
    rig.tree.writeFile("c/A1");
    rig.tree.writeFile("c/B1");
    rig.run(concat(clearMask, concat(typed("A?"), {keys::enter})));
    EXPECT_EQ(rig.text(10, 24, 12), "A1          ");
    EXPECT_EQ(rig.text(11, 24, 12), "            ");
}

TEST(NameField, TabAndShiftTabShowTheTextUnhighlighted) {
    for (const std::string& key : {keys::tab, keys::shiftTab}) {
        DialogRig rig;
        rig.tree.writeFile("c/X.TXT");
        rig.run(concat(clearMask, {"a", key}));
        EXPECT_EQ(rig.text(4, 34, 4), "a   ");
        EXPECT_EQ(rig.colours(4, 34), "0/7");
        EXPECT_EQ(rig.colours(4, 35), "0/7");
    }
}

TEST(NameField, AMaskLongerThanTwelveIsShownWholeAndBlocksTyping) {
    DialogRig rig;
    rig.captureBeforeKey(1);
    rig.run({"x", keys::backspace, keys::backspace, "x"}, "*.abcdefghijk");  // 13 characters
    EXPECT_EQ(rig.capturedText(1, 4, 34, 15), "*.abcdefghijk_ ");
    EXPECT_EQ(rig.console().beeps(), 0);
    EXPECT_EQ(rig.text(4, 34, 14), "*.abcdefghix_ ");
}

TEST(NameField, NameTakenFromTheListKeepsItsBlanks) {
    DialogRig rig;
    rig.tree.writeFile("c/FOO");
    // FOO from the list is "FOO" and four blanks: typing goes after the blanks,
    // the blanks count toward the twelve, Backspace takes them one at a time.
    std::vector<std::string> keys = {keys::tab, keys::enter};
    keys = concat(keys, typed("xyz123"));
    keys = concat(keys, std::vector<std::string>(5, keys::backspace));
    keys.push_back(keys::enter);
    rig.captureBeforeKey(8);
    rig.captureBeforeKey(13);
    const auto outcome = rig.run(keys);
    EXPECT_EQ(rig.capturedText(8, 4, 34, 14), "FOO    xyz12_ ");
    EXPECT_EQ(rig.capturedText(13, 4, 34, 14), "FOO    _      ");
    EXPECT_EQ(outcome.result, "C:\\FOO");
}

}  // namespace
}  // namespace fileopen::test
