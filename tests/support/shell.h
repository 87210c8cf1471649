// Shell commands for tests: a text quoted for sh, and what a command printed.
#pragma once

#include <string>

namespace fileopen::test {

// The text in single quotes, each ' in it written as '\''.
std::string shellQuoted(const std::string& text);

struct ShellRun {
    int status = -1;     // the exit status; -1 when it did not exit or could not run
    std::string output;  // its standard output
};

// Runs the command with sh; its standard error goes where the test's does.
ShellRun runShell(const std::string& command);

}  // namespace fileopen::test
