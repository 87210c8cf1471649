// The one call: what it refuses before it takes the terminal, all as fileopen::Error;
// one dialog at a time.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fileopen/fileopen.h"
#include "main/choosefile.h"
#include "support/fixturetree.h"
#include "support/keys.h"
#include "support/testconsole.h"

namespace fileopen::test {
namespace {

// The message of the fileopen::Error the call threw. The refusals below come
// before the terminal is looked for.
std::string refusal(const ChooseOptions& options) {
    // Only the throw matters, so the path chooseFile would return is dropped. An exception outside
    // the Error family is not caught here and fails the calling test.
    try {
        chooseFile(options);
    } catch (const Error& error) {
        return error.what();
    }
    // A call that throws nothing gives the empty string, which equals none of the expected
    // messages, so a missing refusal fails the comparison.
    return "";
}

// The rows start from options with one good drive and spoil one setting, so the message can only
// come from that setting.
TEST(ChooseFile, BadOptionsAreRefusedBeforeTheTerminalIsTaken) {
    FixtureTree tree;
    tree.makeDirectory("c/WORK");
    const std::string c = tree.path("c").string();
    struct Row {
        std::string name;
        ChooseOptions options;
        std::string message;
    };
    ChooseOptions base;
    base.driveTable = {{'C', c}};
    // Works on a copy of base, so a change made for one row does not reach the next. The lambdas
    // run while the table is being built, so their references to c and tree are still good.
    auto with = [&base](auto change) {
        ChooseOptions options = base;
        change(options);
        return options;
    };
    // The title of 41 characters is one above the limit of 40. The start on no drive is the root
    // of the tree, the parent of C:'s directory and so outside it. Both entries for D: name the
    // same directory, which shows that a repeated letter is refused even when the entries agree,
    // and the small 'c' shows that letters are not raised to capitals.
    const std::vector<Row> rows = {
        {"long title", with([](ChooseOptions& o) { o.title = std::string(41, 'T'); }),
         "the title has 41 characters; at most 40 fit"},
        {"bad mask", with([](ChooseOptions& o) { o.mask = "a b"; }),
         "the mask 'a b' may hold only letters, digits and . - * ?"},
        {"missing start", with([&c](ChooseOptions& o) { o.startDirectory = c + "/NOPE"; }),
         "'" + c + "/NOPE' does not exist (name an existing directory or file)"},
        {"start on no drive",
         with([&tree](ChooseOptions& o) { o.startDirectory = tree.root().string(); }),
         "the directory '" + tree.root().string() +
             "' lies on none of the drives of the drive table (start in a directory on one of "
             "them, or add a drive for it to the drive table)"},
        {"relative drive", with([](ChooseOptions& o) {
             o.driveTable = {{'C', "relative"}};
         }),
         "drive table: drive C: has no absolute host directory"},
        {"drive twice", with([&c](ChooseOptions& o) {
             o.driveTable = {{'D', c}, {'D', c}};
         }),
         "drive table: drive D: is given twice"},
        {"bad letter", with([&c](ChooseOptions& o) {
             o.driveTable = {{'c', c}};
         }),
         "drive table: the letter of a drive is not one of A to Z"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(refusal(row.options), row.message) << row.name;
    }
}

// An interpreter the dialog cannot start is said before the terminal is taken,
// naming COMSPEC, rather than as error 5 over the dialog.
TEST(ChooseFile, AComspecOtherThanTheBuiltInInterpreterIsRefusedFirst) {
    FixtureTree tree;
    ChooseOptions options;
    options.driveTable = {{'C', tree.path("c").string()}};
    tree.makeDirectory("c");
    const char* before = std::getenv("COMSPEC");
    // The value is copied because setenv may invalidate the text getenv points to. Afterwards the
    // pointer serves only to tell an unset COMSPEC from an empty one.
    const std::string saved = before != nullptr ? before : "";
    setenv("COMSPEC", "/bin/sh", 1);
    const std::string message = refusal(options);
    // The environment belongs to the whole process, so COMSPEC is put back before the check, and
    // later tests do not see /bin/sh.
    if (before != nullptr) {
        setenv("COMSPEC", saved.c_str(), 1);
    } else {
        unsetenv("COMSPEC");
    }
    EXPECT_EQ(message,
              "COMSPEC=/bin/sh names a command interpreter other than the built-in COMMAND.COM, "
              "the only one that can be started (unset COMSPEC, or set it to C:\\COMMAND.COM)");
}

TEST(ChooseFile, AGivenDriveTableIsTheMachinesInLetterOrder) {
    FixtureTree tree;
    tree.makeDirectory("c/WORK");
    tree.makeDirectory("e");
    ChooseOptions options;
    // E: is listed before C:, yet each host path must map to its own letter. A drive's own
    // directory becomes its root, with the backslash kept, as in E:\.
    options.driveTable = {{'E', tree.path("e").string()}, {'C', tree.path("c").string()}};
    const DosMachine dos = machineFor(options);
    EXPECT_EQ(dos.dosPathOf(tree.path("c/WORK").string()), "C:\\WORK");
    EXPECT_EQ(dos.dosPathOf(tree.path("e").string()), "E:\\");
}

// EXPECT_THROW also accepts classes derived from the one named, so these lines prove that a caller
// can catch Error alone.
TEST(ChooseFile, EveryFailureIsAFileopenError) {
    EXPECT_THROW(throw FatalError(52), Error);
    EXPECT_THROW(throw ScratchDirectoryError("TEMP", "C:\\TMP", "Path not found (error 76)"),
                 Error);
    EXPECT_THROW(throw TerminationRequest(2), Error);
    EXPECT_THROW(throw NoTerminalError("no terminal"), Error);
    EXPECT_THROW(throw DriveTableError("DOSDRIVES"), Error);
    EXPECT_THROW(throw OptionError("mask"), Error);
    // The copy keeps only the Error part of the FatalError, so the message has to be held there
    // and not supplied by an override in the derived class.
    const Error error = FatalError(52);
    EXPECT_STREQ(error.what(), "Bad file name or number (error 52)");
}

// A console whose dialog runs on a thread of its own and waits there for the keys
// the test hands it.
class HandedKeysConsole : public Console {
  public:
    void hand(const std::string& key) {
        const std::lock_guard<std::mutex> lock(mutex_);
        keys_.push_back(key);
        // One condition variable serves both waits, for a key and for the first poll, so all
        // waiters are woken and each checks its own condition.
        changed_.notify_all();
    }
    // Returns once the dialog has asked for a key: it is open and drawn.
    void waitForTheFirstPoll() {
        std::unique_lock<std::mutex> lock(mutex_);
        // polled_ is not set back to false, so this returns at once when the poll came before the
        // wait.
        changed_.wait(lock, [this] { return polled_; });
    }

  protected:
    void show(const TextScreen& /*screen*/) override {}
    std::string nextKey() override {
        std::unique_lock<std::mutex> lock(mutex_);
        // Set before the wait for a key, so the test learns that the dialog is open while the
        // dialog still has nothing to read.
        polled_ = true;
        changed_.notify_all();
        // The wait gives up the mutex while it sleeps; otherwise hand() could not add the key that
        // ends it.
        changed_.wait(lock, [this] { return !keys_.empty(); });
        std::string key = keys_.front();
        keys_.pop_front();
        return key;
    }
    void ring() override {}

  private:
    // Guards keys_ and polled_, which the test's thread and the dialog's thread both use.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> keys_;
    bool polled_ = false;
};

TEST(ChooseFile, ASecondDialogWhileOneIsOpenIsRefusedAndOneAfterTheOtherOpens) {
    FixtureTree tree;
    tree.makeDirectory("c/TMP");
    tree.writeFile("c/A.TXT");
    const std::string c = tree.path("c").string();
    const Environment environment = {{"TEMP", c + "/TMP"}};
    const std::string title = "Datei";
    const std::string busy =
        "a file-open dialog is already open in this process; only one can be open at a time";
    // Were it not refused, this call would stop at its start directory, before the
    // terminal.
    ChooseOptions second;
    second.driveTable = {{'C', c}};
    second.startDirectory = c + "/NOPE";

    DosMachine firstMachine({{'C', c}}, environment, c);
    HandedKeysConsole firstConsole;
    // Differs from a path and from the empty string of a cancelled dialog, so a result that was
    // not written shows. The dialog's thread writes it, and the test reads it only after join().
    std::string firstResult = "none yet";
    std::thread first([&] {
        // The mask is local to the thread, so the two dialogs do not share a string that can be
        // changed.
        std::string mask = "*.*";
        firstResult = fileOpenDialog(firstConsole, firstMachine, title, mask);
    });
    // Without this wait the second call could run before the first dialog is open, and would then
    // not be refused as busy.
    firstConsole.waitForTheFirstPoll();

    EXPECT_EQ(refusal(second), busy);
    DosMachine otherMachine({{'C', c}}, environment, c);
    // The one Esc would cancel a dialog that opened by mistake instead of leaving it without keys.
    // It stays unread here and closes the dialog opened at the end.
    TestConsole otherConsole({keys::esc});
    std::string mask = "*.*";
    try {
        fileOpenDialog(otherConsole, otherMachine, title, mask);
        // Records the failure without leaving the test: returning while the thread is still
        // joinable would end the process.
        ADD_FAILURE() << "a second dialog opened beside the first";
    } catch (const Error& error) {
        EXPECT_EQ(error.what(), busy);
    }
    EXPECT_EQ(otherConsole.keysLeft(), 1U) << "the refused dialog read no key";
    EXPECT_EQ(otherConsole.screen().rowText(2).find("Datei"), std::string::npos)
        << "the refused dialog drew nothing";

    // The first dialog is untouched: it takes its file.
    firstConsole.hand(keys::tab);
    firstConsole.hand(keys::enter);
    firstConsole.hand(keys::enter);
    first.join();
    EXPECT_EQ(firstResult, "C:\\A.TXT");

    // One after the other, dialogs open again.
    EXPECT_EQ(fileOpenDialog(otherConsole, otherMachine, title, mask), "");
    // The same options now fail on their start directory, which shows that the busy state ended
    // with the dialogs.
    EXPECT_EQ(refusal(second),
              "'" + c + "/NOPE' does not exist (name an existing directory or file)");
}

}  // namespace
}  // namespace fileopen::test
