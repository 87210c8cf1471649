// getopt_long over a program's arguments, as both programs read their command
// lines: short and long options, "--opt=value" and "--opt value", "--" to end the
// options, and a refused option described in one line.
#pragma once

#include <getopt.h>

#include <string>
#include <string_view>
#include <vector>

namespace fileopen {

// What a command line asks the program to do.
enum class Request { Run, Help, Version };

// Reads the options of a copy of the arguments (arguments[0] is the program name),
// which getopt_long may reorder. `shortOptions` and `longOptions` are getopt_long's;
// `shortOptions` starts with ':' (after a '+' that ends the options at the first
// word that is not one), so that a missing value is told from an unknown option.
class OptionReader {
  public:
    OptionReader(const std::vector<std::string>& arguments, const char* shortOptions,
                 const option* longOptions);

    // The next option's value, -1 after the last option; '?' or ':' for one refused.
    int next();
    // The value of the option next() just gave, "" when it has none.
    const std::string& value() const { return value_; }
    // The words after the options.
    std::vector<std::string> operands() const;

    // What went wrong with the option next() just refused ('?' or ':').
    std::string problem(int result) const;

  private:
    std::string_view lastWord() const;
    std::string refusedOption() const;
    bool isNamedBy(std::string_view word) const;
    std::vector<std::string> longOptionsStartingWith(std::string_view word) const;

    std::vector<std::string> words_;
    std::vector<char*> pointers_;
    const char* shortOptions_;
    const option* longOptions_;
    std::string value_;  // of the option next() gave last
};

// The problem as a usage error says it: "<problem> (try <program> --help)", with
// the control characters of what the user typed shown as '?'.
std::string withHint(const std::string& program, const std::string& problem);

}  // namespace fileopen
