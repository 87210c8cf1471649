// Reading options with getopt_long: the order of options and operands, and the
// one-line description of a refused option.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/optionreader.h"

namespace fileopen::test {
namespace {

// Runs OptionReader over short word lists and compares a transcript of each scan with a string.
// scan() takes options from next() until it returns -1 or a refusal, then adds the operands or the
// problem text. The tables thus check order, values and wording together.
const option longOptions[] = {
    {"verbose", no_argument, nullptr, 'v'},
    {"value", required_argument, nullptr, 'w'},
    {"extra", no_argument, nullptr, 256},
    {nullptr, 0, nullptr, 0},
};

// The options read, each as its letter (or number) with "=value" where it has one,
// then "|" and the operands; or "!" and the problem where an option is refused.
std::string scan(const char* shortOptions, const std::vector<std::string>& words) {
    // getopt_long begins at element 1, so without a program name here the first word would be
    // lost.
    std::vector<std::string> arguments = {"program"};
    arguments.insert(arguments.end(), words.begin(), words.end());
    OptionReader reader(arguments, shortOptions, longOptions);
    std::string read;
    for (int option = reader.next(); option != -1; option = reader.next()) {
        // Nothing after a refusal is read, and no operands are shown: "-vq" gives "v ! unknown
        // option '-q'".
        if (option == '?' || option == ':') {
            return read + "! " + reader.problem(option);
        }
        // 256 fits no char, so an option without a letter appears as its number.
        read += option < 256 ? std::string(1, static_cast<char>(option)) : std::to_string(option);
        read += reader.value().empty() ? " " : "=" + reader.value() + " ";
    }
    // Operands are asked for after the last option, when words before and between options are
    // known too.
    read += "|";
    for (const std::string& operand : reader.operands()) {
        read += " " + operand;
    }
    return read;
}

TEST(OptionReader, OptionsOperandsAndRefusals) {
    struct Row {
        const char* shortOptions;
        std::vector<std::string> words;
        std::string read;
    };
    // The leading ':' has getopt report a missing value as ':' rather than '?'. A '+' ends the
    // options at the first operand, so "-w X" after "a" stays unread. "--verb" is a unique prefix
    // and is accepted; the empty name in "--=1" is a prefix of all three.
    const std::vector<Row> rows = {
        {":vw:", {}, "|"},
        {":vw:", {"a", "-v", "b"}, "v | a b"},
        {":vw:", {"-vwX", "--value", "Y", "--value=Z"}, "v w=X w=Y w=Z |"},
        {":vw:", {"--verb", "--extra"}, "v 256 |"},
        {":vw:", {"-v", "--", "-w"}, "v | -w"},
        {"+:vw:", {"-v", "a", "-w", "X"}, "v | a -w X"},
        {":vw:", {"-q"}, "! unknown option '-q'"},
        {":vw:", {"-vq"}, "v ! unknown option '-q'"},
        {":vw:", {"--nope"}, "! unknown option '--nope'"},
        {":vw:", {"--nope=1"}, "! unknown option '--nope'"},
        {":vw:", {"--verbose=1"}, "! option '--verbose' takes no value"},
        {":vw:", {"--extra=1"}, "! option '--extra' takes no value"},
        {":vw:", {"-w"}, "! option '-w' needs a value"},
        {":vw:", {"--value"}, "! option '--value' needs a value"},
        {":vw:", {"--val"}, "! option '--val' needs a value"},
        {":vw:", {"--v"}, "! option '--v' is ambiguous: it may be --verbose or --value"},
        {":vw:", {"--v=1"}, "! option '--v' is ambiguous: it may be --verbose or --value"},
        {":vw:", {"--"}, "|"},
        {":vw:", {"--=1"}, "! option '--' is ambiguous: it may be --verbose, --value or --extra"},
    };
    for (const Row& row : rows) {
        std::string shown;
        for (const std::string& word : row.words) {
            shown += " [" + word + "]";
        }
        EXPECT_EQ(scan(row.shortOptions, row.words), row.read) << row.shortOptions << shown;
    }
}

TEST(OptionReader, EachReaderScansFromItsFirstWord) {
    // getopt keeps its position in global variables, so a new reader must reset them, also after a
    // scan that a refusal ended early.
    EXPECT_EQ(scan(":vw:", {"-v", "-v", "a"}), "v v | a");
    EXPECT_EQ(scan(":vw:", {"-q", "-v"}), "! unknown option '-q'");
    EXPECT_EQ(scan(":vw:", {"-v"}), "v |");
    EXPECT_EQ(scan(":vw:", {"-vq"}), "v ! unknown option '-q'");
    EXPECT_EQ(scan(":vw:", {"-v"}), "v |");
}

}  // namespace
}  // namespace fileopen::test
