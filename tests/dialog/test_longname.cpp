// The long name under the directory: the host name of the entry the focused list
// highlights, shown with every key, click and wheel step, blank for "..", the
// drives and the other stops, cut in its middle where it is too long; and nothing
// of it, nor any other change, without it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fileopen/cp437.h"
#include "support/dialogrig.h"
#include "support/keys.h"
#include "support/layout.h"
#include "support/mousescript.h"

namespace fileopen::test {
namespace {

constexpr int longNameRow = 7;
constexpr int longNameWidth = 36;
const std::string reportName = "Report for the second quarter of the year 2024 final.txt";

// Drive D:, where the dialog starts, holds three files whose 8.3 names differ in
// their tails only, two whose names start with a dot, a plain one, and the
// directories "Documents and Settings" (with one file of a long name) and "sub".
void makeLongNames(FixtureTree& tree) {
    for (const char* name : {"File number 1.txt", "File number 12.txt", "File number 2.txt",
                             ".clang-format", ".clang-tidy", "plain.txt"}) {
        tree.writeFile(std::string("d/") + name, "x");
    }
    tree.writeFile("d/Documents and Settings/" + reportName, "x");
    tree.makeDirectory("d/sub");
}

void setUpRig(DialogRig& rig, bool longNames) {
    makeLongNames(rig.tree);
    rig.workingDirectory = rig.tree.path("d").string();
    rig.extras.longNames = longNames;
}

struct Step {
    std::string what;
    Script input;
    std::string shown;  // the long name row's text after the input, as UTF-8
};

// The screens after each step: just before the next step's first event, and at
// the end, when the last step leaves the dialog open.
std::vector<TextScreen> screensAfterEachStep(DialogRig& rig, const std::vector<Step>& steps) {
    std::vector<TextScreen> screens;
    Script all;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i > 0) {
            rig.console().beforeKey(all.size(),
                                    [&rig, &screens] { screens.push_back(rig.screen()); });
        }
        all = then(all, steps[i].input);
    }
    rig.console().addInput(all);
    rig.run({});
    screens.push_back(rig.screen());
    return screens;
}

// The frame's row 7 with the text in the long name's cells.
std::string frameRowWith(const std::string& utf8) {
    std::string cells = utf8ToCp437(utf8);
    cells.resize(longNameWidth, ' ');
    return "\xB3 " + cells + " \xB3";
}

std::string rowOf(const TextScreen& screen) {
    return screen.rowText(longNameRow).substr(layout::left - 1, layout::width);
}

void expectFrameColours(const TextScreen& screen, const std::string& what) {
    for (int column = layout::left; column <= layout::right; ++column) {
        const Cell& cell = screen.cell(longNameRow, column);
        EXPECT_EQ(cell.text, 0) << what << ", column " << column;
        EXPECT_EQ(cell.background, 7) << what << ", column " << column;
    }
}

void expectLongNames(DialogRig& rig, const std::vector<Step>& steps) {
    const std::vector<TextScreen> screens = screensAfterEachStep(rig, steps);
    ASSERT_EQ(screens.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(cp437ToUtf8(rowOf(screens[i])), cp437ToUtf8(frameRowWith(steps[i].shown)))
            << "after " << steps[i].what;
        expectFrameColours(screens[i], steps[i].what);
    }
}

TEST(LongNameRow, IsTheHostNameOfTheHighlightedEntryAfterEachKey) {
    DialogRig rig;
    setUpRig(rig, true);
    const std::string cut = "Report for the s...ar 2024 final.txt";
    expectLongNames(rig,
                    {
                        {"the start, the name field focused", {}, ""},
                        {"Tab: CLANG-~1", keyScript({keys::tab}), ".clang-format"},
                        {"Down: CLANG-~2", keyScript({keys::down}), ".clang-tidy"},
                        {"Down: FILENU~1.TXT", keyScript({keys::down}), "File number 1.txt"},
                        {"Down: FILENU~2.TXT", keyScript({keys::down}), "File number 12.txt"},
                        {"Down: FILENU~3.TXT", keyScript({keys::down}), "File number 2.txt"},
                        {"End: PLAIN.TXT", keyScript({keys::end}), "plain.txt"},
                        {"Up", keyScript({keys::up}), "File number 2.txt"},
                        {"Tab: DOCUME~1", keyScript({keys::tab}), "Documents and Settings"},
                        {"Down: SUB", keyScript({keys::down}), "sub"},
                        {"Down: the drive entry [-A-]", keyScript({keys::down}), ""},
                        {"End: the drive entry [-D-]", keyScript({keys::end}), ""},
                        {"Home", keyScript({keys::home}), "Documents and Settings"},
                        {"Enter: inside, .. highlighted", keyScript({keys::enter}), ""},
                        {"Shift+Tab: a name longer than the row", keyScript({keys::shiftTab}), cut},
                        {"Enter: the name taken into the field", keyScript({keys::enter}), ""},
                        {"Tab back to the file list", keyScript({keys::tab}), cut},
                        {"Tab: the directory list at ..", keyScript({keys::tab}), ""},
                        {"Tab: OK", keyScript({keys::tab}), ""},
                        {"Tab: Cancel", keyScript({keys::tab}), ""},
                    });
}

// A look-alike of several cells ("EUR" for the euro sign) at either end of the
// cut is kept or left out whole.
TEST(LongNameRow, TheCutKeepsEachLookAlikeWhole) {
    DialogRig rig;
    const std::string euro = "\xe2\x82\xac";
    rig.tree.writeFile("d/" + std::string(15, 'a') + euro + std::string(30, 'b'), "x");
    rig.tree.writeFile("d/" + std::string(30, 'c') + euro + std::string(16, 'd'), "x");
    rig.workingDirectory = rig.tree.path("d").string();
    rig.extras.longNames = true;
    expectLongNames(rig, {
                             {"Tab: the euro sign at the head's end", keyScript({keys::tab}),
                              std::string(15, 'a') + "..." + std::string(17, 'b')},
                             {"Down: the euro sign at the tail's start", keyScript({keys::down}),
                              std::string(16, 'c') + "..." + std::string(16, 'd')},
                         });
}

TEST(LongNameRow, FollowsEachClickAndWheelStep) {
    DialogRig rig;
    setUpRig(rig, true);
    expectLongNames(
        rig,
        {
            {"the start", {}, ""},
            {"a click on the fourth file", click(fileRow(3)), "File number 12.txt"},
            {"the wheel down over the files", wheel(fileRow(0), false), "plain.txt"},
            {"the wheel up", wheel(fileRow(0), true), "File number 1.txt"},
            {"a click on SUB", click(dirRow(1)), "sub"},
            {"a click on a drive", click(dirRow(3)), ""},
            {"the wheel up over the directories", wheel(dirRow(0), true), "Documents and Settings"},
            {"a click on OK", click(okButton), ""},
        });
}

// The same keys and clicks with and without long names give the same screens but
// for the long name row, which without them stays as the frame draws it.
TEST(LongNameRow, WithoutItTheScreenIsUnchanged) {
    const Script input =
        then(keyScript({keys::tab, keys::down, keys::down, keys::tab, keys::down, keys::shiftTab,
                        keys::end, keys::tab, keys::home, keys::enter, keys::shiftTab, keys::enter,
                        keys::tab, keys::tab, keys::tab}),
             then(click(fileRow(0)), then(wheel(dirRow(0), false), click(nameField))));
    std::map<bool, std::vector<TextScreen>> screens;
    for (const bool longNames : {false, true}) {
        DialogRig rig;
        setUpRig(rig, longNames);
        for (std::size_t i = 0; i < input.size(); ++i) {
            rig.console().beforeKey(
                i, [&rig, &screens, longNames] { screens[longNames].push_back(rig.screen()); });
        }
        rig.console().addInput(input);
        rig.run({});
        screens[longNames].push_back(rig.screen());
    }
    ASSERT_EQ(screens[false].size(), screens[true].size());
    int rowsWithANameShown = 0;
    for (std::size_t i = 0; i < screens[false].size(); ++i) {
        const TextScreen& plain = screens[false][i];
        const TextScreen& with = screens[true][i];
        for (int row = 1; row <= screenRows; ++row) {
            for (int column = 1; column <= screenColumns; ++column) {
                if (row != longNameRow) {
                    ASSERT_EQ(plain.cell(row, column), with.cell(row, column))
                        << "before event " << i << ", row " << row << ", column " << column;
                }
            }
        }
        EXPECT_EQ(rowOf(plain), frameRowWith("")) << "before event " << i;
        expectFrameColours(plain, "without long names");
        rowsWithANameShown += rowOf(with) != frameRowWith("") ? 1 : 0;
    }
    EXPECT_GT(rowsWithANameShown, 5) << "the comparison saw names shown";
}

}  // namespace
}  // namespace fileopen::test
