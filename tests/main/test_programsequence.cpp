// The program's final screen.
#include <gtest/gtest.h>

#include "main/programsequence.h"
#include "support/dialogrig.h"
#include "support/keys.h"
#include "support/testconsole.h"

namespace fileopen::test {
namespace {

// clang-format off
// Every cell of the screen in the caller's colours, 7 on 0.
const std::string clearedColours = R"(
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
)";
// clang-format on

TEST(ProgramSequence, CancelLeavesAClearedScreenWithTheCursorOnRowTwo) {
    // Esc gives an empty path, yet the screen is cleared just as after an accepted one.
    DialogRig rig;
    rig.console().addKeys({keys::esc});
    EXPECT_EQ(runProgramSequence(rig.console(), rig.dos()), "");
    // The text has a line end before row 1 and one after each row, with trailing blanks dropped,
    // hence screenRows + 1 of them.
    EXPECT_EQ(screenText(rig.screen(), wholeScreen), std::string(screenRows + 1, '\n'))
        << "a blank screen";
    EXPECT_EQ(colourMap(rig.screen(), wholeScreen), clearedColours);
    // The same place as after an accepted path, so whatever the caller prints next starts on row 2
    // either way.
    EXPECT_EQ(rig.screen().cursorRow(), 2);
    EXPECT_EQ(rig.screen().cursorColumn(), 1);
}

TEST(ProgramSequence, AcceptPrintsThePathAtRowOne) {
    DialogRig rig;
    // The three backspaces delete the initial mask "*.*" before the name is typed. The test
    // creates no file NOTES: a name need not exist to be accepted, and it comes back in capitals
    // with drive and directory.
    rig.console().addKeys(
        {keys::backspace, keys::backspace, keys::backspace, "n", "o", "t", "e", "s", keys::enter});
    EXPECT_EQ(runProgramSequence(rig.console(), rig.dos()), "C:\\NOTES");
    // clang-format off
    EXPECT_EQ(screenText(rig.screen(), wholeScreen), R"(
C:\NOTES
























)");
    // clang-format on
    EXPECT_EQ(colourMap(rig.screen(), wholeScreen), clearedColours);
    EXPECT_EQ(rig.screen().cursorRow(), 2);
    EXPECT_EQ(rig.screen().cursorColumn(), 1);
}

// What CD prints for a drive: its current directory.
std::string currentDirectoryOf(DosMachine& dos, char drive) {
    std::string shown;
    // Collects the command's output in a local string by reference, so the handler must be
    // replaced before this function returns.
    dos.setScreenOutput([&shown](std::string_view text) { shown += text; });
    // CD with a drive but no path only reports; it changes neither the directory nor the current
    // drive.
    dos.runCommand(std::string("CD ") + drive + ":");
    // Later output is discarded. Leaving the first handler in place would let it write to a string
    // that no longer exists.
    dos.setScreenOutput([](std::string_view) {});
    return shown;
}

TEST(ProgramSequence, TheDialogOpensInTheStartDirectoryAfterTheDriveProbe) {
    DialogRig rig;
    rig.tree.writeFile("d/WORK/NOTES.TXT");
    rig.tree.makeDirectory("c/SUB");
    rig.workingDirectory = rig.tree.path("c/SUB").string();
    DialogCall call;
    call.startDirectory = "D:\\WORK";
    // No keys are queued, so the dialog draws itself, asks for its first key and is ended by the
    // exception. That leaves the open dialog on the screen for the checks below; a normal end
    // would have cleared it.
    EXPECT_THROW(runProgramSequence(rig.console(), rig.dos(), call), KeyScriptExhausted);
    // The blanks after the path are part of the check: nothing else may stand in the rest of the
    // field. File names below are padded to eight characters before the dot.
    EXPECT_EQ(rig.text(6, 22, 10), "D:\\WORK   ");
    EXPECT_EQ(rig.text(10, 24, 12), "NOTES   .TXT");
    // WORK is not a root, so its directory list begins with the parent entry.
    EXPECT_EQ(rig.text(10, 44, 12), "..          ");
    EXPECT_EQ(rig.text(4, 34, 3), "*.*");
    // The probe set every drive to its root before the start directory was entered.
    EXPECT_EQ(currentDirectoryOf(rig.dos(), 'C'), "C:\\\r\n");
    EXPECT_EQ(currentDirectoryOf(rig.dos(), 'D'), "D:\\WORK\r\n");
    // Entering D:\WORK changes the current drive as well as the directory of D:.
    EXPECT_EQ(rig.dos().currentDrive(), 'D');
}

TEST(ProgramSequence, AFileChosenInTheStartDirectoryHasItsPath) {
    DialogRig rig;
    rig.tree.writeFile("d/WORK/NOTES.TXT");
    // The mask leaves NOTES.TXT as the one file in the list, so Tab and two Enters reach it
    // without arrow keys.
    rig.console().addKeys({keys::tab, keys::enter, keys::enter});
    DialogCall call;
    call.startDirectory = "D:\\WORK";
    call.mask = "*.TXT";
    call.title = "Textdatei";
    EXPECT_EQ(runProgramSequence(rig.console(), rig.dos(), call), "D:\\WORK\\NOTES.TXT");
    // The returned path is also what is printed on the cleared screen.
    EXPECT_EQ(rig.text(1, 1, 17), "D:\\WORK\\NOTES.TXT");
}

TEST(ProgramSequence, AStartNameIsInTheNameFieldWhereEnterAcceptsIt) {
    DialogRig rig;
    rig.tree.writeFile("d/WORK/NOTES.TXT");
    // A second file with another extension shows that the start name does not narrow the list.
    rig.tree.writeFile("d/WORK/PLAN.DOC");
    rig.console().addKeys({keys::enter});
    DialogCall call;
    call.startDirectory = "D:\\WORK";
    call.startName = "NOTES.TXT";
    // Keeps the screen as it was before the first key; after the call only the printed path is
    // left to look at.
    rig.captureBeforeKey(0);
    EXPECT_EQ(runProgramSequence(rig.console(), rig.dos(), call), "D:\\WORK\\NOTES.TXT");
    // The field holds the name, highlighted with the cursor after it; the mask
    // still chooses what the file list shows.
    EXPECT_EQ(rig.capturedText(0, 4, 34, 13), "NOTES.TXT_   ");
    EXPECT_EQ(rig.captured(0).cell(4, 34).text, 15);
    EXPECT_EQ(rig.capturedText(0, 10, 24, 12), "NOTES   .TXT");
    EXPECT_EQ(rig.capturedText(0, 11, 24, 12), "PLAN    .DOC");
}

TEST(ProgramSequence, AStartNameGoesWithADirectoryThatCannotBeEntered) {
    DialogRig rig;
    rig.console().addKeys({keys::enter});
    DialogCall call;
    call.startDirectory = "D:\\GONE";
    call.startName = "NOTES.TXT";
    call.mask = "X.TXT";
    EXPECT_EQ(runProgramSequence(rig.console(), rig.dos(), call), "C:\\X.TXT");
}

TEST(ProgramSequence, ALaterCallOpensInItsStartDirectoryWithoutAnotherProbe) {
    DialogRig rig;
    rig.tree.writeFile("c/SUB/A.TXT");
    rig.tree.makeDirectory("d/DEEP/ER");
    // The first call is cancelled, but the directory it entered on D: stays set in the machine
    // that both calls share.
    rig.console().addKeys({keys::esc});
    DialogCall first;
    first.startDirectory = "D:\\DEEP\\ER";
    EXPECT_EQ(runProgramSequence(rig.console(), rig.dos(), first), "");
    rig.console().addKeys({keys::enter});
    DialogCall second;
    second.startDirectory = "C:\\SUB";
    // A mask without wildcards is taken as a file name by Enter, so the returned path shows which
    // directory the dialog opened in.
    second.mask = "A.TXT";
    EXPECT_EQ(runProgramSequence(rig.console(), rig.dos(), second), "C:\\SUB\\A.TXT");
    EXPECT_EQ(currentDirectoryOf(rig.dos(), 'D'), "D:\\DEEP\\ER\r\n");
}

TEST(ProgramSequence, AStartDirectoryThatCannotBeEnteredLeavesTheRootOfTheCurrentDrive) {
    DialogRig rig;
    rig.console().addKeys({keys::enter});
    DialogCall call;
    call.startDirectory = "D:\\GONE";
    call.mask = "X.TXT";
    // The failed change neither ends the program nor makes D: current: the path is formed from C:
    // and its root, where the probe left it.
    EXPECT_EQ(runProgramSequence(rig.console(), rig.dos(), call), "C:\\X.TXT");
}

}  // namespace
}  // namespace fileopen::test
