// The OK and Cancel buttons: highlight, keys and what they return.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dialogrig.h"
#include "support/keys.h"

namespace fileopen::test {
namespace {

// Name field -> file list -> directory list -> OK (a file exists, so no stop is skipped).
const std::vector<std::string> toOk = {keys::tab, keys::tab, keys::tab};

std::vector<std::string> then(std::vector<std::string> keys, const std::vector<std::string>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

void expectButtons(const DialogRig& rig, const std::string& ok, const std::string& cancel) {
    for (int column = 27; column <= 32; ++column) {
        EXPECT_EQ(rig.colours(22, column), ok) << "OK, column " << column;
    }
    for (int column = 44; column <= 56; ++column) {
        EXPECT_EQ(rig.colours(22, column), cancel) << "Cancel, column " << column;
    }
    EXPECT_EQ(rig.text(22, 27, 30), "< OK >           < Abbrechen >");
}

TEST(Buttons, FocusHighlightsOneButton) {
    struct Case {
        std::string name;
        std::vector<std::string> keys;
        std::string ok, cancel;
    };
    const std::vector<Case> cases = {
        {"Tab from the directory list", toOk, "15/7", "0/7"},
        {"Tab on OK", then(toOk, {keys::tab}), "0/7", "15/7"},
        {"Shift+Tab on Cancel", then(toOk, {keys::tab, keys::shiftTab}), "15/7", "0/7"},
        {"Shift+Tab on OK leaves both normal", then(toOk, {keys::shiftTab}), "0/7", "0/7"},
        {"Tab on Cancel leaves both normal", then(toOk, {keys::tab, keys::tab}), "0/7", "0/7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogRig rig;
        rig.tree.writeFile("c/A.TXT");
        rig.run(c.keys);
        expectButtons(rig, c.ok, c.cancel);
    }
}

TEST(Buttons, EnterAndEscEndTheDialog) {
    struct Case {
        std::string name;
        std::vector<std::string> keys;
        std::string result;
    };
    const std::vector<Case> cases = {
        {"Enter on OK accepts the field", then(toOk, {keys::enter}), "C:\\*.*"},
        {"Esc on OK cancels", then(toOk, {keys::esc}), ""},
        {"Enter on Cancel cancels", then(toOk, {keys::tab, keys::enter}), ""},
        {"Esc on Cancel cancels", then(toOk, {keys::tab, keys::esc}), ""},
    };
    for (const Case& c : cases) {
        DialogRig rig;
        rig.tree.writeFile("c/A.TXT");
        const auto outcome = rig.run(c.keys);
        EXPECT_EQ(outcome.result, c.result) << c.name;
        EXPECT_EQ(outcome.mask, "*.*") << c.name << ": OK applies no mask";
    }
}

TEST(Buttons, OtherKeysBeepAndChangeNothing) {
    for (const bool onCancel : {false, true}) {
        DialogRig rig;
        rig.tree.writeFile("c/A.TXT");
        auto keys = onCancel ? then(toOk, {keys::tab}) : toOk;
        keys = then(keys,
                    {"a", "Z", "5", keys::backspace, keys::up, keys::down, keys::left, keys::home});
        rig.run(keys);
        EXPECT_EQ(rig.console().beeps(), 8);
        expectButtons(rig, onCancel ? "0/7" : "15/7", onCancel ? "15/7" : "0/7");
    }
}

}  // namespace
}  // namespace fileopen::test
