// The command line of doscmd against its parser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/doscmdcommandline.h"

namespace fileopen::test {
namespace {

// Checks how doscmd's arguments are split into a request, a DOS path to map and the words of a
// command. Each row gives the arguments without the program name and what parseDoscmdCommandLine
// must make of them. A row with a usage error is held to its message alone.
struct DoscmdRow {
    std::vector<std::string> arguments;
    Request request;
    std::string dosPathToMap;
    std::vector<std::string> commandWords;
    std::string usageError;
};

// After the first word that is no option, everything belongs to the command: "DIR -h" runs DIR
// with -h, while -h alone asks for help. A leading -- ends the options too and is itself dropped.
// A long option may be shortened while it stays unique, so --ho means --host but --h could also be
// --help.
TEST(DoscmdCommandLineTest, OptionsEndAtTheFirstWordOfACommand) {
    const std::string doscmdHint = " (try doscmd --help)";
    const std::vector<DoscmdRow> rows = {
        {{}, Request::Run, "", {}, ""},
        {{"DIR", "/B"}, Request::Run, "", {"DIR", "/B"}, ""},
        {{"DIR", "-h"}, Request::Run, "", {"DIR", "-h"}, ""},
        {{"DIR", "--help"}, Request::Run, "", {"DIR", "--help"}, ""},
        {{"--", "-h"}, Request::Run, "", {"-h"}, ""},
        {{"-h"}, Request::Help, "", {}, ""},
        {{"--help"}, Request::Help, "", {}, ""},
        {{"--version"}, Request::Version, "", {}, ""},
        {{"--host", "C:\\X"}, Request::Run, "C:\\X", {}, ""},
        {{"--host=D:\\DOCUME~1"}, Request::Run, "D:\\DOCUME~1", {}, ""},
        {{"--host"}, Request::Run, "", {}, "option '--host' needs a value" + doscmdHint},
        {{"--host="}, Request::Run, "", {}, "--host needs a DOS path" + doscmdHint},
        {{"--host", "C:\\", "DIR"},
         Request::Run,
         "C:\\",
         {"DIR"},
         "--host runs no command: 'DIR'" + doscmdHint},
        {{"--bogus"}, Request::Run, "", {}, "unknown option '--bogus'" + doscmdHint},
        {{"-x", "DIR"}, Request::Run, "", {}, "unknown option '-x'" + doscmdHint},
        {{"--h"},
         Request::Run,
         "",
         {},
         "option '--h' is ambiguous: it may be --help or --host" + doscmdHint},
        {{"--ho", "C:\\"}, Request::Run, "C:\\", {}, ""},
    };
    for (const DoscmdRow& row : rows) {
        // The parser expects the program name first, as in argv.
        std::vector<std::string> arguments = {"doscmd"};
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
        const DoscmdCommandLine line = parseDoscmdCommandLine(arguments);
        std::string shown;
        for (const std::string& argument : row.arguments) {
            shown += " [" + argument + "]";
        }
        EXPECT_EQ(line.usageError, row.usageError) << "doscmd" << shown;
        // The other fields are not compared after a usage error, so what the error rows list for
        // them has no effect.
        if (row.usageError.empty()) {
            EXPECT_EQ(line.request, row.request) << "doscmd" << shown;
            EXPECT_EQ(line.dosPathToMap, row.dosPathToMap) << "doscmd" << shown;
            EXPECT_EQ(line.commandWords, row.commandWords) << "doscmd" << shown;
        }
    }
}

}  // namespace
}  // namespace fileopen::test
