// The dialog driver: the focus cycle, the exits, and the private scratch directory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/console/signals.h"
#include "platform/errortrap.h"
#include "support/dialogrig.h"
#include "support/keys.h"
#include "support/layout.h"

namespace fileopen::test {
namespace {

namespace fs = std::filesystem;

// Each number of presses runs in a fresh rig from the start, so a wrong stop is reported for its
// own count and does not shift the later ones.
TEST(Driver, TabAndShiftTabGoRoundTheStops) {
    struct Cycle {
        const char* name;
        bool fileAtRoot;
        std::vector<Focus> forward;   // after 0, 1, 2, ... Tabs
        std::vector<Focus> backward;  // after 0, 1, 2, ... Shift+Tabs
    };
    const std::vector<Cycle> cycles = {
        {"all five stops",
         true,
         {Focus::NameField, Focus::FileList, Focus::DirectoryList, Focus::OkButton,
          Focus::CancelButton, Focus::NameField},
         {Focus::NameField, Focus::CancelButton, Focus::OkButton, Focus::DirectoryList,
          Focus::FileList, Focus::NameField}},
        // Once round and on: the empty list is passed over again on the second turn.
        {"no file: the file list passed over",
         false,
         {Focus::NameField, Focus::DirectoryList, Focus::OkButton, Focus::CancelButton,
          Focus::NameField, Focus::DirectoryList},
         {Focus::NameField, Focus::CancelButton, Focus::OkButton, Focus::DirectoryList,
          Focus::NameField, Focus::CancelButton}},
    };
    for (const Cycle& cycle : cycles) {
        for (const bool shift : {false, true}) {
            const auto& expected = shift ? cycle.backward : cycle.forward;
            // Entry 0 is the focus before any key. With all five stops, five presses lead back to
            // the name field; with the file list passed over, four do, and the fifth press starts
            // the second turn.
            for (std::size_t presses = 0; presses < expected.size(); ++presses) {
                SCOPED_TRACE(std::string(cycle.name) + ": " + std::to_string(presses) +
                             (shift ? " x Shift+Tab" : " x Tab"));
                DialogRig rig;
                if (cycle.fileAtRoot) {
                    rig.tree.writeFile("c/A.TXT");
                }
                // Round brackets matter here: they ask for that many copies of one key, where
                // braces would list the elements.
                rig.run(std::vector<std::string>(presses, shift ? keys::shiftTab : keys::tab));
                EXPECT_EQ(rig.focus(), expected[presses]);
                EXPECT_EQ(rig.console().beeps(), 0);
            }
        }
    }
}

// The dialog switches on the error trap of the machine it runs on, and leaves it
// on; another machine's trap is not touched.
TEST(Driver, TheDialogUsesTheErrorTrapOfItsOwnMachine) {
    DialogRig rig;
    // Built on the same drives, environment and working directory as the rig's machine, so a trap
    // shared between machines would show up in this one.
    DosMachine other(rig.drives, rig.environment, rig.workingDirectory);
    EXPECT_EQ(rig.run({keys::esc}).result, "");
    EXPECT_TRUE(rig.services().errorTrap.on);
    // A cancelled dialog still leaves a code behind: the raw listings are deleted once read, and
    // deleting them again at the end is trapped. Code after the dialog must not take a nonzero
    // lastError for a failed run.
    EXPECT_EQ(rig.services().errorTrap.lastError, 53) << "the listings were already gone";
    EXPECT_FALSE(dosServices(other).errorTrap.on);
    EXPECT_EQ(dosServices(other).errorTrap.lastError, 0);
}

// With a file at the root there are five stops, so 0 to 4 Tabs reach each of them once. Without
// A.TXT the file list would be passed over and four Tabs would be back at the name field.
TEST(Driver, EscFromEveryStopCancelsAndCleansUp) {
    for (int presses = 0; presses < 5; ++presses) {
        DialogRig rig;
        rig.tree.writeFile("c/A.TXT");
        // Has the name of one of the dialog's own record files and lies in the directory that
        // holds the scratch directory. It survives only if the dialog keeps to its private
        // subdirectory, when writing and when cleaning up.
        rig.tree.writeFile("c/TMP/dummy1.tmp", "not the dialog's");
        std::vector<std::string> keys(static_cast<std::size_t>(presses), keys::tab);
        // The local vector does not hide the namespace of the same name: before a :: the language
        // looks only for namespaces and types.
        keys.push_back(keys::esc);
        const auto outcome = rig.run(keys);
        EXPECT_EQ(outcome.result, "") << presses << " x Tab";
        EXPECT_EQ(rig.scratchDirectory(), "") << "scratch directory removed";
        EXPECT_EQ(rig.tree.readFile("c/TMP/dummy1.tmp"), "not the dialog's");
        EXPECT_EQ(rig.services().errorTrap.lastError, 53) << "the listings were already gone";
    }
}

// The mask comes back even from a cancelled dialog, while the result is empty. Backspace takes the
// last character off the starting mask and X replaces it. No file matches *.X, so a single Tab
// reaches the directory pane.
TEST(Driver, CancelAfterAMaskAndADirectoryChangeStillReturnsNothing) {
    DialogRig rig;
    rig.tree.makeDirectory("c/SUB");
    // *.X applied, then into SUB (the first directory), then Esc.
    const auto outcome =
        rig.run({keys::backspace, "X", keys::enter, keys::tab, keys::enter, keys::esc});
    EXPECT_EQ(outcome.result, "");
    EXPECT_EQ(outcome.mask, "*.X");
    // The directory change stays in force after the dialog.
    EXPECT_EQ(rig.services().getCurrentDirectory(), "SUB");
}

TEST(Driver, ScratchFilesLiveInAPrivateDirectory) {
    DialogRig rig;
    rig.run({});  // the dialog waits for a key
    const std::string dir = rig.scratchDirectory();
    // Stops the test here, since with an empty name the paths below would point at the root of the
    // host.
    ASSERT_NE(dir, "");
    // The word struct is required, because the function stat hides the type of the same name.
    struct stat info {};
    ASSERT_EQ(stat(dir.c_str(), &info), 0);
    // The mask drops the file type bits; what remains must give the owner all rights and everyone
    // else none.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The record files are there; the raw listings were deleted once read.
    EXPECT_TRUE(fs::exists(dir + "/dummy1.tmp"));
    EXPECT_TRUE(fs::exists(dir + "/dummy2.tmp"));
    EXPECT_FALSE(fs::exists(dir + "/dummy3.tmp"));
    EXPECT_FALSE(fs::exists(dir + "/dummy4.tmp"));
    // One record takes 14 bytes, so the four make 56. A lost, added or shortened record changes
    // the size.
    EXPECT_EQ(fs::file_size(dir + "/dummy2.tmp"), 4u * 14u);  // TMP and three drives
}

TEST(Driver, TempDirectoryFromTheEnvironment) {
    struct Case {
        std::string name;
        // An unset optional leaves the variable out. The value of tmpdir only tells that TMPDIR is
        // to be set; its text is not used, because the host path is known only once the rig
        // exists.
        std::optional<std::string> temp, tmp, tmpdir;
        std::string hostDirectory;  // relative to the fixture
    };
    const std::vector<Case> cases = {
        {"TEMP in DOS form", "C:\\TMP", std::nullopt, std::nullopt, "c/TMP"},
        {"TEMP ending in a backslash", "C:\\TMP\\", std::nullopt, std::nullopt, "c/TMP"},
        {"TEMP a bare drive", "D:", std::nullopt, std::nullopt, "d"},
        {"TMP when TEMP is not set", std::nullopt, "C:\\TMP", std::nullopt, "c/TMP"},
        {"neither: the host's temporary directory", std::nullopt, std::nullopt, "", "d"},
    };
    for (const Case& c : cases) {
        DialogRig rig;
        // A TEMP supplied by the rig would win over TMP and TMPDIR, and their cases would never be
        // reached.
        rig.environment.erase("TEMP");
        if (c.temp) {
            rig.environment["TEMP"] = *c.temp;
        }
        if (c.tmp) {
            rig.environment["TMP"] = *c.tmp;
        }
        if (c.tmpdir) {
            rig.environment["TMPDIR"] = rig.tree.path("d").string();
        }
        rig.run({});
        int scratchDirs = 0;
        for (const auto& entry : fs::directory_iterator(rig.tree.path(c.hostDirectory))) {
            // The test does not know the scratch directory's name, so it recognises it by the
            // record file inside. The dialog is still waiting for a key, which is why the
            // directory is still there.
            if (entry.is_directory() && fs::exists(entry.path() / "dummy1.tmp")) {
                ++scratchDirs;
            }
        }
        EXPECT_EQ(scratchDirs, 1) << c.name;
    }
}

TEST(Driver, MissingTempDirectoryEndsBeforeAnythingIsDrawn) {
    // The message names the variable, the directory as the user set it, why, and
    // what to do.
    struct Case {
        std::string temp;
        std::string message;
    };
    std::string deep = "C:";
    // Each level adds a backslash and eight letters, so ten levels add 90 characters to "C:", past
    // the room for 80.
    for (int level = 0; level < 10; ++level) {
        deep += "\\ZZZZZZZZ";
    }
    const std::vector<Case> cases = {
        {"C:\\GONE",
         "cannot create a private scratch directory in TEMP=C:\\GONE: no such directory (set "
         "TEMP to a writable directory on one of the drives)"},
        {"/nowhere/on/no/drive",
         "cannot create a private scratch directory in TEMP=/nowhere/on/no/drive: no such "
         "directory (set TEMP to a writable directory on one of the drives)"},
        {deep, "cannot create a private scratch directory in TEMP=" + deep +
                   ": its DOS path is 93 characters long, and the dialog's command lines "
                   "leave room for 80 (set TEMP to a directory with a shorter DOS path)"},
    };
    for (const Case& c : cases) {
        DialogRig rig;
        // Made for every case, so that the long path fails because of its length and not because
        // it is missing.
        rig.tree.makeDirectory(
            "c/ZZZZZZZZ/ZZZZZZZZ/ZZZZZZZZ/ZZZZZZZZ/ZZZZZZZZ/ZZZZZZZZ/ZZZZZZZZ/"
            "ZZZZZZZZ/ZZZZZZZZ/ZZZZZZZZ");
        rig.environment["TEMP"] = c.temp;
        try {
            rig.run({});
            // Records the failure without leaving the test, so the blank screen and the remaining
            // cases are still checked.
            ADD_FAILURE() << "the dialog ran without a scratch directory in " << c.temp;
        } catch (const ScratchDirectoryError& failure) {
            EXPECT_EQ(failure.variable(), "TEMP");
            EXPECT_EQ(failure.tempDir(), c.temp);
            EXPECT_EQ(std::string(failure.what()), c.message);
        }
        // The screen text starts with a newline and ends each row with one, trailing blanks
        // dropped. A blank screen of 25 rows would thus give 26 newlines.
        EXPECT_EQ(screenText(rig.screen(), wholeScreen), std::string(screenRows + 1, '\n'))
            << "a blank screen";
    }
}

TEST(Driver, AFatalFailureLeavesTheDialogOnScreen) {
    DialogRig rig;
    rig.tree.writeFile("c/A.TXT");
    // The scratch directory vanishes; the next rebuild cannot list into it.
    rig.console().beforeKey(1, [&rig] { fs::remove_all(rig.scratchDirectory()); });
    try {
        // The scratch directory goes after Backspace and before "?". Nothing fails until Enter
        // applies the mask and needs a new listing.
        rig.run({keys::backspace, "?", keys::enter});
        FAIL() << "the rebuild went on without its listing";
    } catch (const FatalError& failure) {
        EXPECT_EQ(failure.code(), 52);
        // A fatal failure switches the trap off, while a normal end leaves it on.
        EXPECT_FALSE(rig.services().errorTrap.on);
    }
    EXPECT_EQ(screenText(rig.screen(), layout::titleBar), "\n              Datei öffnen\n");
}

// Memory that runs out in a step of the dialog (a listing, a record, a string) is
// the fatal failure 7: the report's code, the dialog left on the screen, the
// scratch directory gone.
TEST(Driver, MemoryThatRunsOutIsTheFatalFailureOutOfMemory) {
    const std::vector<std::pair<std::string, std::function<void()>>> failures = {
        {"no memory for an allocation", [] { throw std::bad_alloc(); }},
        {"a size beyond what can be allocated", [] { throw std::length_error("vector"); }},
    };
    for (const auto& [what, failure] : failures) {
        SCOPED_TRACE(what);
        DialogRig rig;
        // Throws from inside the running dialog, before the second Tab. Both exception types must
        // come out as the same FatalError, so a caller has one type to handle.
        rig.console().beforeKey(1, failure);
        try {
            rig.run({keys::tab, keys::tab});
            ADD_FAILURE() << "the dialog went on";
        } catch (const FatalError& error) {
            EXPECT_EQ(error.code(), 7);
            EXPECT_STREQ(error.what(), "Out of memory (error 7)");
        }
        EXPECT_EQ(rig.services().errorTrap.lastError, 7);
        EXPECT_FALSE(rig.services().errorTrap.on);
        // Looks at the disk itself: the directory must be gone although the dialog was left by an
        // exception.
        EXPECT_TRUE(fs::is_empty(rig.tree.path("c/TMP"))) << "the scratch directory is removed";
        EXPECT_EQ(screenText(rig.screen(), layout::titleBar), "\n              Datei öffnen\n");
    }
}

// MAKEFILE has no extension, so its 12-cell record ends in four blanks. The first Enter takes the
// name, the second accepts it, and the blanks must not reach the path.
TEST(Driver, AcceptingReturnsThePathWithoutTrailingBlanks) {
    DialogRig rig;
    rig.tree.writeFile("c/MAKEFILE");
    const auto outcome = rig.run({keys::tab, keys::enter, keys::enter});
    EXPECT_EQ(outcome.result, "C:\\MAKEFILE");
}

}  // namespace
}  // namespace fileopen::test

namespace fileopen::test {
namespace {

// The request must pass through the dialog as its own type, not turned into a FatalError, and the
// scratch directory is removed on the way out.
TEST(Driver, ATerminationRequestRemovesTheScratchDirectory) {
    DialogRig rig;
    rig.console().beforeKey(1, [] { throw TerminationRequest(15); });
    EXPECT_THROW(rig.run({keys::tab, keys::tab}), TerminationRequest);
    EXPECT_EQ(rig.scratchDirectory(), "");
    EXPECT_TRUE(std::filesystem::is_empty(rig.tree.path("c/TMP")));
}

}  // namespace
}  // namespace fileopen::test
