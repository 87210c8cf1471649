// The C API: its options as the one call takes them, and its failures as -1 and a
// message, before the terminal is taken.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "fileopen/fileopen.h"
#include "fileopen/fileopen_c.h"
#include "main/capi.h"
#include "support/fixturetree.h"
#include "support/keys.h"
#include "support/testconsole.h"

namespace fileopen::test {
namespace {

TEST(CApi, NullTextsAreTheDefaultsAndNoOptionsTheCppOnesWithTheMouse) {
    const ChooseOptions defaults;
    // The last two fields have defaults, so the rows that expect false there can leave them out.
    struct Row {
        std::string name;
        const fileopen_options* options;
        std::string title;
        std::string mask;
        std::string startDirectory;
        bool mouse;
        bool longNames = false;
        bool accessible = false;
    };
    // Zeroed options are not the same as none: mouse is 0 here and so off, while a null pointer
    // leaves it on.
    const fileopen_options zeroed{};
    const fileopen_options given{"Bilder", "*.PNG", "/srv/pictures", 1, 1, 1};
    // The flags are ints, and any value but 0 counts as true, negative ones too.
    const fileopen_options otherTrue{nullptr, nullptr, nullptr, -7, -7, 2};
    // A caller that zeroes the struct and sets the fields it wants, as the header asks.
    fileopen_options named{};
    named.mask = "*.TXT";
    named.accessible = 1;
    const std::vector<Row> rows = {
        {"no options", nullptr, defaults.title, "*.*", "", true},
        {"zeroed", &zeroed, defaults.title, "*.*", "", false},
        {"all given", &given, "Bilder", "*.PNG", "/srv/pictures", true, true, true},
        {"any non-zero", &otherTrue, defaults.title, "*.*", "", true, true, true},
        {"named fields", &named, defaults.title, "*.TXT", "", false, false, true},
    };
    for (const Row& row : rows) {
        const ChooseOptions options = chooseOptionsOf(row.options);
        EXPECT_EQ(options.title, row.title) << row.name;
        EXPECT_EQ(options.mask, row.mask) << row.name;
        EXPECT_EQ(options.startDirectory, row.startDirectory) << row.name;
        EXPECT_EQ(options.mouse, row.mouse) << row.name;
        EXPECT_EQ(options.longNames, row.longNames) << row.name;
        EXPECT_EQ(options.accessible, row.accessible) << row.name;
        EXPECT_TRUE(options.driveTable.empty()) << row.name << ": the drives of DOSDRIVES";
        EXPECT_FALSE(options.leaveFinalScreen) << row.name;
    }
}

// chosen starts at 2, so an outcome no call has filled cannot pass for the -1 the tests expect.
struct Outcome {
    int chosen = 2;
    bool hostPathCleared = false;
    std::string error;
};

// fileopen_choose with output pointers that hold something before the call.
Outcome chooseWith(const fileopen_options* options) {
    // Its address is a mark that is neither null nor allocated. A pointer that still holds it
    // after the call was not written to.
    char before = 0;
    char* hostPath = &before;
    char* error = &before;
    Outcome outcome;
    outcome.chosen = fileopen_choose(options, &hostPath, &error);
    // True only if the call itself stored null, since the pointer held the mark before.
    outcome.hostPathCleared = hostPath == nullptr;
    if (error != nullptr && error != &before) {
        outcome.error = error;
    }
    // The mark lies on the stack and must not be freed. Null is passed in its place, which
    // fileopen_free accepts.
    fileopen_free(error == &before ? nullptr : error);
    return outcome;
}

TEST(CApi, ABadOptionIsMinusOneAndItsMessage) {
    struct Row {
        std::string name;
        fileopen_options options;
        std::string error;
    };
    // Each row has a single bad option, so the message can only come from that one. The long title
    // has 41 characters, one more than fit.
    const std::vector<Row> rows = {
        {"bad mask",
         {nullptr, "a b", nullptr, 0, 0, 0},
         "the mask 'a b' may hold only letters, digits and . - * ?"},
        {"title not UTF-8", {"\xFF", nullptr, nullptr, 0, 0, 0}, "the title is not valid UTF-8"},
        {"long title",
         {"TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT", nullptr, nullptr, 0, 0, 0},
         "the title has 41 characters; at most 40 fit"},
        {"missing start",
         {nullptr, nullptr, "/nonexistent-fileopen-start", 0, 0, 0},
         "'/nonexistent-fileopen-start' does not exist (name an existing directory or file)"},
    };
    for (const Row& row : rows) {
        const Outcome outcome = chooseWith(&row.options);
        EXPECT_EQ(outcome.chosen, -1) << row.name;
        EXPECT_EQ(outcome.error, row.error) << row.name;
        EXPECT_TRUE(outcome.hostPathCleared) << row.name;
        char* hostPath = nullptr;
        // The message's place may be null: the result is still -1, and there is nothing to free.
        EXPECT_EQ(fileopen_choose(&row.options, &hostPath, nullptr), -1)
            << row.name << ": without a place for the message";
    }
}

// The place for the host path is required, unlike the one for the message. The options are null
// too, which is allowed, so the message names only host_path.
TEST(CApi, WithoutAPlaceForTheHostPathItFails) {
    char* error = nullptr;
    EXPECT_EQ(fileopen_choose(nullptr, nullptr, &error), -1);
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error, "fileopen_choose: host_path is NULL");
    fileopen_free(error);
    // Freeing null does nothing, so a caller may free a message it never got.
    fileopen_free(nullptr);
}

TEST(CApi, ACallWhileAnotherThreadsDialogIsOpenFailsAtOnce) {
    FixtureTree tree;
    tree.makeDirectory("c/TMP");
    const std::string c = tree.path("c").string();
    DosMachine machine({{'C', c}}, {{"TEMP", c + "/TMP"}}, c);
    // Esc is the only key, so the dialog ends without a choice once the callback below has run.
    TestConsole console({keys::esc});
    Outcome refused;
    // Were it not refused, it would stop at its start directory, before the terminal.
    const fileopen_options options{nullptr, nullptr, "/nonexistent-fileopen-start", 0, 0, 0};
    // Runs while the dialog waits for its first key and is therefore open. The second thread is
    // joined inside the callback: a call that waited for the dialog to close, rather than failing
    // at once, would never return, and the test would hang. After the join refused can be read
    // without a lock.
    console.beforeKey(0, [&refused, &options] {
        std::thread other([&refused, &options] { refused = chooseWith(&options); });
        other.join();
    });
    std::string mask = "*.*";
    // The open dialog is not disturbed by the refused call: it goes on to its Esc and returns an
    // empty name.
    EXPECT_EQ(fileOpenDialog(console, machine, "Datei", mask), "");
    EXPECT_EQ(refused.chosen, -1);
    // The message tells the two refusals apart: had the call got past the check for an open
    // dialog, it would complain about the missing start directory instead.
    EXPECT_EQ(refused.error,
              "a file-open dialog is already open in this process; only one can be open at a "
              "time");
    EXPECT_TRUE(refused.hostPathCleared);
}

}  // namespace
}  // namespace fileopen::test
