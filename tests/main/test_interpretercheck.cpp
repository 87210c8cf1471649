// COMSPEC checked at a program's start: refused exactly where the DOS machine
// could not start the interpreter, in one line that names it and says what to do.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fileopen/dosmachine.h"
#include "fileopen/errors.h"
#include "main/interpretercheck.h"
#include "platform/dos/dosservices.h"
#include "platform/errortrap.h"
#include "support/fixturetree.h"

namespace fileopen::test {
namespace {

const std::string fix =
    " names a command interpreter other than the built-in COMMAND.COM, the only one that can "
    "be started (unset COMSPEC, or set it to C:\\COMMAND.COM)";

TEST(InterpreterCheck, RefusesWhatTheMachineCannotStartAndNamesItAsSet) {
    FixtureTree tree;
    const std::string c = tree.makeDirectory("c").string();
    tree.writeFile("c/DOS/Command.Com");
    struct Row {
        std::optional<std::string> comspec;  // nothing: unset
        std::optional<std::string> problem;
    };
    const std::vector<Row> rows = {
        {std::nullopt, std::nullopt},
        {"", std::nullopt},  // set to nothing is not set
        {"C:\\COMMAND.COM", std::nullopt},
        {"c:\\dos\\command.com", std::nullopt},
        {c + "/DOS/Command.Com", std::nullopt},
        {"/bin/sh", "COMSPEC=/bin/sh" + fix},
        {"C:\\COMMAND.EXE", "COMSPEC=C:\\COMMAND.EXE" + fix},
        {c + "/DOS", "COMSPEC=" + c + "/DOS" + fix},  // named as set, not in DOS form
        {"/bin/\x1b]0;x\a", "COMSPEC=/bin/?]0;x?" + fix},
    };
    for (const Row& row : rows) {
        Environment environment;
        if (row.comspec) {
            environment["COMSPEC"] = *row.comspec;
        }
        DosMachine dos({{'C', c}}, environment, c);
        const std::string shown = row.comspec.value_or("(unset)");
        EXPECT_EQ(interpreterProblem(dos), row.problem) << shown;
        // The machine agrees: a command fails with error 5 exactly where it is refused.
        dosServices(dos).errorTrap.on = true;
        bool failed = false;
        try {
            dos.runCommand("CD");
        } catch (const FatalError& error) {
            failed = error.code() == 5;
        }
        EXPECT_EQ(failed, row.problem.has_value()) << shown;
    }
}

}  // namespace
}  // namespace fileopen::test
