/*
 * Checks how the text after DIR becomes options. Each row pairs an argument text with the path,
 * filter, sort order and bare flag that parseDirArguments must give, or with the message it must
 * give instead. The suites feed these rows to two parameterized tests, one for texts that are
 * accepted and one for texts that are refused. Every row is parsed on its own, so no row depends
 * on another.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/dos/dirswitches.h"
#include "support/casename.h"

namespace fileopen {
namespace {

using enum Wanted;

// The sort keys in the form /O takes them: a letter each, "-" before a descending one.
std::string orderText(const std::vector<SortKey>& order) {
    std::string text;
    // Keys are written in the order they sort by: G ascending, then N descending, gives "G-N". No
    // keys give an empty text.
    for (const SortKey& key : order) {
        if (key.descending) {
            text += '-';
        }
        text += key.field;
    }
    return text;
}

struct OptionsRow {
    std::string arguments;
    // As typed, case and wildcards kept; empty when the arguments name no path.
    std::string path;
    // Rows brace this as withHidden, directory, hidden: {true, with, without}, from "/AD-H", asks
    // for directories that are not hidden.
    AttributeFilter filter;
    // In the form orderText gives, so that a whole list of keys compares as one text.
    std::string order;
    bool bare;
};

// GoogleTest looks for this name to print a row.
void PrintTo(const OptionsRow& row, std::ostream* out) {  // NOLINT(readability-identifier-naming)
    *out << '"' << row.arguments << '"';
}

// A case is named after its arguments.
std::string optionsRowName(const testing::TestParamInfo<OptionsRow>& info) {
    // GoogleTest takes only letters, digits and underscores in a name and refuses duplicates
    // within a suite, so rows such as "/B", "/b" and "/B:" must still come out with different
    // names.
    return test::caseName(info.param.arguments);
}

class DirArguments : public testing::TestWithParam<OptionsRow> {};

TEST_P(DirArguments, GiveTheseOptions) {
    const OptionsRow& row = GetParam();
    const DirOptions options = parseDirArguments(row.arguments);
    // An empty message is how the parser reports that it accepted everything.
    EXPECT_EQ(options.message, "");
    EXPECT_EQ(options.path, row.path);
    EXPECT_EQ(options.filter.withHidden, row.filter.withHidden);
    EXPECT_EQ(options.filter.directory, row.filter.directory);
    EXPECT_EQ(options.filter.hidden, row.filter.hidden);
    EXPECT_EQ(orderText(options.order), row.order);
    EXPECT_EQ(options.bare, row.bare);
}

const AttributeFilter plain{false, any, any};  // without /A: hidden entries left out
// What /A without letters gives: hidden entries are let in, and neither attribute narrows the
// listing.
const AttributeFilter all{true, any, any};

// Blanks and tabs alone count as no arguments.
INSTANTIATE_TEST_SUITE_P(Nothing, DirArguments,
                         testing::Values(OptionsRow{"", "", plain, "", false},
                                         OptionsRow{" \t ", "", plain, "", false}),
                         optionsRowName);

// Any /A lets hidden entries in, even "/A-H", whose third field then rules them out again. A "-"
// applies just to the letter after it, the colon is optional, and case does not matter.
INSTANTIATE_TEST_SUITE_P(Attributes, DirArguments,
                         testing::Values(OptionsRow{"/A", "", all, "", false},
                                         OptionsRow{"/AD", "", {true, with, any}, "", false},
                                         OptionsRow{"/A-D", "", {true, without, any}, "", false},
                                         OptionsRow{"/AH", "", {true, any, with}, "", false},
                                         OptionsRow{"/A-H", "", {true, any, without}, "", false},
                                         OptionsRow{"/A:D", "", {true, with, any}, "", false},
                                         OptionsRow{"/A:-D", "", {true, without, any}, "", false},
                                         OptionsRow{"/A:", "", all, "", false},
                                         OptionsRow{"/AD-H", "", {true, with, without}, "", false},
                                         OptionsRow{"/a-h", "", {true, any, without}, "", false}),
                         optionsRowName);

// /O without letters means "GN". Lower-case letters give the same keys as capitals, so "/o-d"
// comes out as "-D".
INSTANTIATE_TEST_SUITE_P(
    Orders, DirArguments,
    testing::Values(
        OptionsRow{"/O", "", plain, "GN", false}, OptionsRow{"/O:", "", plain, "GN", false},
        OptionsRow{"/ON", "", plain, "N", false}, OptionsRow{"/O-N", "", plain, "-N", false},
        OptionsRow{"/OG", "", plain, "G", false}, OptionsRow{"/OE", "", plain, "E", false},
        OptionsRow{"/OS", "", plain, "S", false}, OptionsRow{"/OD", "", plain, "D", false},
        OptionsRow{"/O:N", "", plain, "N", false}, OptionsRow{"/O:-S", "", plain, "-S", false},
        OptionsRow{"/OG-N", "", plain, "G-N", false}, OptionsRow{"/o-d", "", plain, "-D", false}),
    optionsRowName);

// A colon with nothing after it is accepted here, while a letter after /B is refused, as "/BX"
// shows further down.
INSTANTIATE_TEST_SUITE_P(Bare, DirArguments,
                         testing::Values(OptionsRow{"/B", "", plain, "", true},
                                         OptionsRow{"/b", "", plain, "", true},
                                         OptionsRow{"/B:", "", plain, "", true}),
                         optionsRowName);

// A switch ends where the next "/" begins, so "/A-D/O-S/B" is three switches with no blanks
// between them.
INSTANTIATE_TEST_SUITE_P(
    Combinations, DirArguments,
    testing::Values(OptionsRow{"/A /ON /B", "", all, "N", true},
                    OptionsRow{"/ON/B", "", plain, "N", true},
                    OptionsRow{"/A-D/O-S/B", "", {true, without, any}, "-S", true},
                    // /A switches add up, the later one deciding an attribute both name.
                    OptionsRow{"/AD /A-H", "", {true, with, without}, "", false},
                    OptionsRow{"/AD /A-D", "", {true, without, any}, "", false},
                    OptionsRow{"/AD /A", "", {true, with, any}, "", false},
                    // A later /O replaces an earlier one.
                    OptionsRow{"/OS /ON", "", plain, "N", false},
                    OptionsRow{"/OG-N /O", "", plain, "GN", false}),
    optionsRowName);

// A path ends at a blank or at "/", and may stand before or after the switches: "SUB/AD" is the
// path "SUB" followed by /AD.
INSTANTIATE_TEST_SUITE_P(
    Paths, DirArguments,
    testing::Values(OptionsRow{"SUB", "SUB", plain, "", false},
                    OptionsRow{"C:\\DOS\\*.COM", "C:\\DOS\\*.COM", plain, "", false},
                    OptionsRow{"/B SUB", "SUB", plain, "", true},
                    OptionsRow{"  SUB\t/B  ", "SUB", plain, "", true},
                    OptionsRow{"*.*/B", "*.*", plain, "", true},
                    OptionsRow{"SUB/AD", "SUB", {true, with, any}, "", false},
                    OptionsRow{"C:\\SUB\\*.TXT/O-N/B", "C:\\SUB\\*.TXT", plain, "-N", true},
                    OptionsRow{"readme.txt", "readme.txt", plain, "", false}),
    optionsRowName);

struct MessageRow {
    std::string arguments;
    std::string message;
};

// GoogleTest looks for this name to print a row.
void PrintTo(const MessageRow& row, std::ostream* out) {  // NOLINT(readability-identifier-naming)
    *out << '"' << row.arguments << '"';
}

std::string messageRowName(const testing::TestParamInfo<MessageRow>& info) {
    return test::caseName(info.param.arguments);
}

class UnusableDirArguments : public testing::TestWithParam<MessageRow> {};

TEST_P(UnusableDirArguments, GiveThisMessage) {
    // Compares the message alone; what the other options hold after a refusal is left open.
    EXPECT_EQ(parseDirArguments(GetParam().arguments).message, GetParam().message);
}

// The message quotes the switch as typed, colon and case included, up to the next "/" or blank:
// "/B/X" names just "/X", and "//" names the first, empty switch. A "-" needs a letter after it,
// so "/ON-" is refused although "/ON" is fine.
INSTANTIATE_TEST_SUITE_P(
    BadSwitches, UnusableDirArguments,
    testing::Values(
        MessageRow{"/X", "Invalid switch - /X"}, MessageRow{"/W", "Invalid switch - /W"},
        MessageRow{"/", "Invalid switch - /"}, MessageRow{"//", "Invalid switch - /"},
        MessageRow{"/A-", "Invalid switch - /A-"}, MessageRow{"/AX", "Invalid switch - /AX"},
        MessageRow{"/A:X", "Invalid switch - /A:X"}, MessageRow{"/ax", "Invalid switch - /ax"},
        MessageRow{"/O-", "Invalid switch - /O-"}, MessageRow{"/ON-", "Invalid switch - /ON-"},
        MessageRow{"/OX", "Invalid switch - /OX"}, MessageRow{"/BX", "Invalid switch - /BX"},
        MessageRow{"/B/X", "Invalid switch - /X"}, MessageRow{"*.*/Q", "Invalid switch - /Q"},
        // "/" always begins a switch, also inside what looks like a path.
        MessageRow{"SUB/DEEP", "Invalid switch - /DEEP"},
        // The first unusable argument is the one named.
        MessageRow{"/X /Y", "Invalid switch - /X"}, MessageRow{"A /X B", "Invalid switch - /X"}),
    messageRowName);

// Arguments are judged from left to right. In "A B/X" the second path comes before the bad switch
// and is the one reported, whereas "A /X B" above reports the switch.
INSTANTIATE_TEST_SUITE_P(TwoPaths, UnusableDirArguments,
                         testing::Values(MessageRow{"A B", "Too many parameters - B"},
                                         MessageRow{"A\tB", "Too many parameters - B"},
                                         MessageRow{"a b", "Too many parameters - b"},
                                         MessageRow{"A B C", "Too many parameters - B"},
                                         MessageRow{"SUB/AD OTHER", "Too many parameters - OTHER"},
                                         MessageRow{"A B/X", "Too many parameters - B"},
                                         MessageRow{"A /B C", "Too many parameters - C"}),
                         messageRowName);

}  // namespace
}  // namespace fileopen
