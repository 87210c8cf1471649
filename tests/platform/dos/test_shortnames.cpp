/*
 * Checks how the host names of one directory become unique DOS names of at most eight characters
 * and an extension of three. Tables of single names go through one parameterized test, and small
 * directories go through shortNamesOf, which pairs each host name with its result so that
 * collisions can be compared as a map. Larger directories are generated at random and judged by
 * isValidShortName, which has a table of its own, or compared with slowShortNames, a plain
 * working-out of the same rule. That comparison covers both the string form of assignShortNames
 * and the form that fills fields on a worker pool. The random generators have fixed seeds, so a
 * failing round can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/dos/dosupper.h"
#include "platform/dos/parallel.h"
#include "platform/dos/shortnames.h"
#include "support/casename.h"

namespace fileopen {
namespace {

using NameMap = std::map<std::string, std::string>;

// The DOS name of every host name of one directory.
NameMap shortNamesOf(const std::vector<std::string>& hostNames) {
    // Results come back by position: entry i is the DOS name of host name i, in the order given
    // and not in sorted order.
    const std::vector<std::string> dosNames = assignShortNames(hostNames);
    EXPECT_EQ(dosNames.size(), hostNames.size());
    NameMap names;
    // Bounded by both sizes, so a result of the wrong length fails the expectation above without
    // reading past the end of either vector.
    for (std::size_t i = 0; i < hostNames.size() && i < dosNames.size(); ++i) {
        names[hostNames[i]] = dosNames[i];
    }
    return names;
}

struct SingleName {
    std::string host;
    std::string dos;
};

// A case is named after its host name.
std::string nameOf(const testing::TestParamInfo<SingleName>& info) {
    // GoogleTest accepts only letters, digits and underscores in a parameter's name and wants each
    // unique within its suite, so host names with dots or blanks cannot be used as they are.
    return test::caseName(info.param.host);
}

class ShortNameOfOneEntry : public testing::TestWithParam<SingleName> {};

TEST_P(ShortNameOfOneEntry, IsGeneratedFromTheHostName) {
    const SingleName& row = GetParam();
    // The name is alone in its directory, so a tail of ~1 comes from the name itself being unfit
    // and not from a neighbour.
    EXPECT_EQ(assignShortNames({row.host}), std::vector<std::string>{row.dos});
}

// A name that fits once it is in upper case gets no tail. com5 and console stay as they are, since
// neither counts as a device name, and a~1 is already a short name with a tail of its own.
INSTANTIATE_TEST_SUITE_P(
    FittingNames, ShortNameOfOneEntry,
    testing::Values(SingleName{"readme.txt", "README.TXT"}, SingleName{"Makefile", "MAKEFILE"},
                    SingleName{"README.TXT", "README.TXT"}, SingleName{"a", "A"},
                    SingleName{"12345678.123", "12345678.123"}, SingleName{"com5", "COM5"},
                    SingleName{"console", "CONSOLE"}, SingleName{"a~1", "A~1"},
                    SingleName{"x_y-z!.$$$", "X_Y-Z!.$$$"}),
    nameOf);

// The base is cut to six characters to make room for ~1, and the extension to three. One part
// being too long is enough: readme fits, but the extension text does not, which gives
// README~1.TEX.
INSTANTIATE_TEST_SUITE_P(LongNames, ShortNameOfOneEntry,
                         testing::Values(SingleName{"Documents and Settings", "DOCUME~1"},
                                         SingleName{"longfilename.txt", "LONGFI~1.TXT"},
                                         SingleName{"readme.text", "README~1.TEX"},
                                         SingleName{"This is a long file name.html",
                                                    "THISIS~1.HTM"}),
                         nameOf);

// The last dot starts the extension and earlier ones are dropped, so x.tar.gz has the base XTAR
// and the extension GZ. Leading dots start no extension, a trailing dot leaves it empty, and a
// base with nothing left becomes an underscore. Losing a dot calls for a tail even when the rest
// would fit.
INSTANTIATE_TEST_SUITE_P(Dots, ShortNameOfOneEntry,
                         testing::Values(SingleName{"x.tar.gz", "XTAR~1.GZ"},
                                         SingleName{"a.b.c.d", "ABC~1.D"},
                                         SingleName{"file.", "FILE~1"},
                                         SingleName{".bashrc", "BASHRC~1"},
                                         SingleName{"..hidden.txt", "HIDDEN~1.TXT"},
                                         SingleName{".config.d", "CONFIG~1.D"},
                                         SingleName{"...", "_~1"}, SingleName{".txt.", "TXT~1"}),
                         nameOf);

// Blanks are left out and not replaced, in the extension too, and the no-break space counts as
// one. A name of blanks alone has no base left and gets the underscore.
INSTANTIATE_TEST_SUITE_P(Blanks, ShortNameOfOneEntry,
                         testing::Values(SingleName{"my file.txt", "MYFILE~1.TXT"},
                                         SingleName{" lead", "LEAD~1"},
                                         SingleName{"trail ", "TRAIL~1"},
                                         SingleName{"ext .t x t", "EXT~1.TXT"},
                                         SingleName{"   ", "_~1"}, SingleName{"a\u00A0b", "AB~1"}),
                         nameOf);

// Each character DOS does not allow becomes one underscore, so what?* ends in two. The count is
// taken before the cut: semi;colon becomes SEMI_COLON and then SEMI_C. A byte that is not valid
// UTF-8 is replaced in the same way. The backslash t in the sixth name is a tab character,
// followed by the word here.
INSTANTIATE_TEST_SUITE_P(
    InvalidCharacters, ShortNameOfOneEntry,
    testing::Values(SingleName{"a+b.txt", "A_B~1.TXT"}, SingleName{"it's", "IT_S~1"},
                    SingleName{"a[1]", "A_1_~1"}, SingleName{"semi;colon", "SEMI_C~1"},
                    SingleName{"x=y,z", "X_Y_Z~1"}, SingleName{"tab\there", "TAB_HE~1"},
                    SingleName{"what?*", "WHAT__~1"}, SingleName{"<a|b>\"", "_A_B__~1"},
                    SingleName{"bad\xFFname", "BAD_NA~1"}, SingleName{"del\x7f", "DEL_~1"}),
    nameOf);

// A device name is unusable with any extension and in any case, so it gets a tail, which makes it
// an ordinary name. prn.tar.gz is no device once its first dot is dropped; it has a tail because
// of that dot.
INSTANTIATE_TEST_SUITE_P(
    DeviceNames, ShortNameOfOneEntry,
    testing::Values(SingleName{"con", "CON~1"}, SingleName{"nul.txt", "NUL~1.TXT"},
                    SingleName{"com1", "COM1~1"}, SingleName{"LPT4.doc", "LPT4~1.DOC"},
                    SingleName{"Aux.", "AUX~1"}, SingleName{"prn.tar.gz", "PRNTAR~1.GZ"}),
    nameOf);

// A character whose capital is in code page 437 becomes that one byte and needs no tail. Others
// are spelled with plain letters where there is a likeness, such as EUR for the euro sign or FI
// for the ligature, or else become an underscore, and then a tail is due. A combining accent is
// dropped. Some expected strings are split in two because a following B or E would be read as part
// of the hex escape.
INSTANTIATE_TEST_SUITE_P(NonAscii, ShortNameOfOneEntry,
                         testing::Values(SingleName{"caf\u00e9.txt", "CAF\x90.TXT"},
                                         SingleName{"\u00c4pfel", "\x8EPFEL"},
                                         SingleName{"\u00fcber.doc",
                                                    "\x9A"
                                                    "BER.DOC"},
                                         SingleName{"stra\u00dfe",
                                                    "STRA\xE1"
                                                    "E"},
                                         SingleName{"\u03a9mega", "\xEAMEGA"},
                                         SingleName{"na\u00efve", "NAIVE~1"},
                                         SingleName{"\u20acuro", "EURURO~1"},
                                         SingleName{"\ufb01le", "FILE~1"},
                                         SingleName{"\u0141\u00f3d\u017a.txt", "LODZ~1.TXT"},
                                         SingleName{"e\u0301t\u00e9", "ET\x90~1"},
                                         SingleName{"\u65e5\u672c\u8a9e.txt", "___~1.TXT"},
                                         SingleName{"\u03b1\u03b2", "AV~1"}),
                         nameOf);

// Capitals come before small letters in byte order, so README.TXT keeps its name although it is
// listed last. Readme.txt follows with ~1 and readme.txt with ~2.
TEST(ShortNames, CaseCollisionsKeepTheNameForTheFirstInByteOrder) {
    EXPECT_EQ(shortNamesOf({"readme.txt", "README.TXT"}),
              (NameMap{{"README.TXT", "README.TXT"}, {"readme.txt", "README~1.TXT"}}));
    EXPECT_EQ(shortNamesOf({"readme.txt", "Readme.txt", "README.TXT"}),
              (NameMap{{"README.TXT", "README.TXT"},
                       {"Readme.txt", "README~1.TXT"},
                       {"readme.txt", "README~2.TXT"}}));
}

// Names that are already valid short names are settled before any tail is handed out, so a
// generated name has to step around them.
TEST(ShortNames, HostNamesThatAreShortNamesKeepThemBeforeAnyTailIsGiven) {
    EXPECT_EQ(shortNamesOf({"longfilename.txt", "LONGFI~1.TXT"}),
              (NameMap{{"LONGFI~1.TXT", "LONGFI~1.TXT"}, {"longfilename.txt", "LONGFI~2.TXT"}}));
    EXPECT_EQ(shortNamesOf({"con", "CON~1"}), (NameMap{{"CON~1", "CON~1"}, {"con", "CON~2"}}));
    // PROGRA~2 belongs to a host entry, so A gets ~1, B skips to ~3 and C gets ~4.
    EXPECT_EQ(shortNamesOf({"Program Files A", "PROGRA~2", "Program Files B", "Program Files C"}),
              (NameMap{{"PROGRA~2", "PROGRA~2"},
                       {"Program Files A", "PROGRA~1"},
                       {"Program Files B", "PROGRA~3"},
                       {"Program Files C", "PROGRA~4"}}));
}

// Only the whole name has to be unique, so one base may use ~1 once for each extension. The
// extension counts as it stands after the cut: gzip becomes GZI and does not compete with GZ.
TEST(ShortNames, TailsAreCountedPerExtension) {
    EXPECT_EQ(
        shortNamesOf({"x.tar.gz", "x.tar.bz2", "xtar.gzip"}),
        (NameMap{
            {"x.tar.bz2", "XTAR~1.BZ2"}, {"x.tar.gz", "XTAR~1.GZ"}, {"xtar.gzip", "XTAR~1.GZI"}}));
}

// All three bases come to PROGRA once they are cut to six, so they share one count. The blank
// sorts before any letter, which puts prog ram first.
TEST(ShortNames, BasesThatDifferOnlyPastTheCutShareTheirTails) {
    EXPECT_EQ(
        shortNamesOf({"programfiles", "programxyz", "prog ram"}),
        (NameMap{
            {"prog ram", "PROGRA~1"}, {"programfiles", "PROGRA~2"}, {"programxyz", "PROGRA~3"}}));
}

// The tenth tail needs two digits, so the base gives up a letter to stay within eight characters:
// PROGRA~9 is followed by PROGR~10.
TEST(ShortNames, NamesSharingTheirFirstSixCharactersCountOnPastNine) {
    std::vector<std::string> hosts;
    for (char suffix = 'A'; suffix <= 'L'; ++suffix) {
        hosts.push_back(std::string("Program Files ") + suffix);
    }
    EXPECT_EQ(shortNamesOf(hosts), (NameMap{{"Program Files A", "PROGRA~1"},
                                            {"Program Files B", "PROGRA~2"},
                                            {"Program Files C", "PROGRA~3"},
                                            {"Program Files D", "PROGRA~4"},
                                            {"Program Files E", "PROGRA~5"},
                                            {"Program Files F", "PROGRA~6"},
                                            {"Program Files G", "PROGRA~7"},
                                            {"Program Files H", "PROGRA~8"},
                                            {"Program Files I", "PROGRA~9"},
                                            {"Program Files J", "PROGR~10"},
                                            {"Program Files K", "PROGR~11"},
                                            {"Program Files L", "PROGR~12"}}));
}

// Every number has six digits, so byte order is the order of counting and the host at index i gets
// the tail i + 1. Each further digit takes one letter from the base: index 99 gives REPO~100 and
// index 9999 gives RE~10000, both eight characters long.
TEST(ShortNames, ThousandsOfNamesOnOneBasisGetLongerTails) {
    std::vector<std::string> hosts;
    hosts.reserve(12000);
    for (int i = 0; i < 12000; ++i) {
        hosts.push_back("Report " + std::to_string(100000 + i) + ".txt");
    }
    const std::vector<std::string> dosNames = assignShortNames(hosts);
    EXPECT_EQ(dosNames[0], "REPORT~1.TXT");
    EXPECT_EQ(dosNames[8], "REPORT~9.TXT");
    EXPECT_EQ(dosNames[9], "REPOR~10.TXT");
    EXPECT_EQ(dosNames[99], "REPO~100.TXT");
    EXPECT_EQ(dosNames[999], "REP~1000.TXT");
    EXPECT_EQ(dosNames[9999], "RE~10000.TXT");
    EXPECT_EQ(dosNames[11999], "RE~12000.TXT");
}

TEST(ShortNames, ValidShortNames) {
    // Validity means usable as it stands. Small letters fail, in ASCII as well as in the code
    // page, where 82 is the small form of the accepted 90. A bare tail such as ~1 is valid, but an
    // empty base or an empty extension after a dot is not, and a device name fails with an
    // extension too.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"README.TXT", true},
        {"A", true},
        {"12345678.123", true},
        {"~1", true},
        {"CONSOLE", true},
        {"CAF\x90", true},
        {"STRA\xE1"
         "E",
         true},
        {"A-B_C!.$", true},
        {"", false},
        {"readme.txt", false},
        {"ABCDEFGHI", false},
        {"A.ABCD", false},
        {"A.", false},
        {".A", false},
        {"A.B.C", false},
        {"CON", false},
        {"CON.TXT", false},
        {"LPT1", false},
        {"MY FILE", false},
        {"A+B", false},
        {"IT'S", false},
        {"A>B", false},
        {"CAF\x82", false},
        {"A\x7F", false},
        {"A\x01", false},
        {"A\xFF", false},
    };
    for (const auto& [name, valid] : cases) {
        EXPECT_EQ(isValidShortName(name), valid) << name;
    }
}

TEST(ShortNames, DosUpperCase) {
    EXPECT_EQ(toDosUpper("readme.txt"), "README.TXT");
    EXPECT_EQ(toDosUpper("\x84\x94\x81\x82\x87\xA4"), "\x8E\x99\x9A\x90\x80\xA5");
    // These accented letters have no capital of their own in code page 437, so they fall back to
    // the plain letter. Those in the line above do have one and keep their accent.
    EXPECT_EQ(toDosUpper("\x85\x8A\x8B\x93\x97\x98"), "AEIOUY");
    // Bytes that are not small letters pass through unchanged, the sharp s at E1 included.
    EXPECT_EQ(toDosUpper("\xE1\xB3_~1"), "\xE1\xB3_~1");
}

// Random host names drawn from pieces that exercise every rule.
std::vector<std::string> randomHostNames(std::mt19937& generator, std::size_t count) {
    // The pieces hold neither a slash nor a zero byte, which no host name can contain. Some are
    // broken UTF-8 on their own but can join up: C3 followed by 80 makes one valid character. The
    // dot is listed twice to come up more often.
    const std::vector<std::string> pieces = {
        "a",      "B",      "z",      "Q",      "0",      "9",
        ".",      ".",      " ",      "~",      "+",      "'",
        "\"",     "*",      "?",      "<",      "|",      "\t",
        "\n",     "_",      "-",      "$",      "\xFF",   "\x80",
        "\u00e9", "\u00ef", "\u20ac", "\u00df", "\u03a9", "\u65e5",
        "\u0301", "\u00a0", "con",    "nul",    "com1",   "Program Files",
        "readme", "README", ".txt",   ".TXT",   "lpt2.",  "\xC3"};
    std::uniform_int_distribution<std::size_t> pieceOf(0, pieces.size() - 1);
    std::uniform_int_distribution<int> lengthOf(1, 6);
    std::set<std::string> names;
    // The set swallows duplicates, so the loop runs until there are count different names and not
    // just count draws.
    while (names.size() < count) {
        std::string name;
        for (int length = lengthOf(generator); length > 0; --length) {
            name += pieces[pieceOf(generator)];
        }
        // These two stand for the directory itself and its parent, and are not entries that need a
        // name.
        if (name != "." && name != "..") {
            names.insert(name);
        }
    }
    return {names.begin(), names.end()};
}

TEST(ShortNames, RandomDirectoriesGetValidUniqueNamesIndependentOfOrder) {
    std::mt19937 generator(8);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::string> hosts = randomHostNames(generator, 500);
        const NameMap names = shortNamesOf(hosts);
        // The same names in another order must give the same map, since the result may depend only
        // on which names a directory holds.
        std::shuffle(hosts.begin(), hosts.end(), generator);
        EXPECT_EQ(shortNamesOf(hosts), names);

        std::set<std::string> distinct;
        for (const auto& [host, dos] : names) {
            EXPECT_TRUE(isValidShortName(dos)) << host << " -> " << dos;
            // Looks at the characters directly, so the test does not lean on isValidShortName
            // alone.
            EXPECT_EQ(dos.find_first_of(" <>|\"/\\:*?"), std::string::npos) << dos;
            EXPECT_TRUE(std::none_of(dos.begin(), dos.end(), [](char c) {
                // Where char is signed, bytes from 80 up would be negative and count as control
                // characters without the cast.
                return static_cast<unsigned char>(c) < 0x20;
            })) << dos;
            distinct.insert(dos);
        }
        EXPECT_EQ(distinct.size(), names.size());
    }
}

// The names the rule gives, worked out the slow way for host names of upper-case
// letters and digits with an extension of three: in byte order, first each name
// that is a short name keeps it unless one before has it (or it was taken), then
// each other name takes, of all names with its basis and extension, the one with
// the fewest digits and of those the lowest tail that no entry has yet.
std::vector<std::string> slowShortNames(std::vector<std::string> hostNames,
                                        const std::vector<std::string>& taken) {
    // Sorts its own copy, and the result follows that sorted order. A caller can compare by
    // position only if its own list is already in byte order.
    std::sort(hostNames.begin(), hostNames.end());
    std::unordered_set<std::string> used(taken.begin(), taken.end());
    std::map<std::string, std::string> names;
    for (const std::string& host : hostNames) {
        const std::size_t dot = host.find('.');
        // The base may have up to eight characters; the extension is taken to fit. A name that is
        // already used fails the insertion and is left for the second pass, where it gets a tail.
        if (dot <= 8 && used.insert(host).second) {
            names[host] = host;
        }
    }
    for (const std::string& host : hostNames) {
        if (names.contains(host)) {
            continue;
        }
        const std::size_t dot = host.find('.');
        const std::string basis = host.substr(0, std::min<std::size_t>(dot, 8));
        const std::string extension = host.substr(dot);
        // Tries one digit, then two, and so on, with first as the lowest number of that length: 1,
        // 10, 100. The loop ends as soon as the host has a name.
        for (int digits = 1, first = 1; digits <= 7 && !names.contains(host);
             ++digits, first *= 10) {
            // Base, tilde and digits together fill at most eight characters. ABCDEFGH gives
            // ABCDEF~1 with one digit, ABCDE~10 with two and ABCD~100 with three.
            const std::string prefix = basis.substr(0, 7 - digits);
            for (int tail = first; tail < first * 10; ++tail) {
                std::string name = prefix;
                name.append("~").append(std::to_string(tail)).append(extension);
                // The insertion tests the name and reserves it in one step. One set serves every
                // base, because different bases can meet: ABCDEFGH and ABCDE both lead to
                // ABCDE~10.
                if (used.insert(name).second) {
                    names[host] = name;
                    break;
                }
            }
        }
    }
    std::vector<std::string> inOrder;
    inOrder.reserve(hostNames.size());
    for (const std::string& host : hostNames) {
        inOrder.push_back(names[host]);
    }
    return inOrder;
}

// Directories of names that crowd a few bases (so that tails run to four digits
// and keys of several lengths meet), some of them short names already, some names
// taken before: the tails are the lowest free ones entry after entry in byte order,
// whether the names are worked out one after another or side by side on workers.
TEST(ShortNames, TailsAreTheLowestFreeOnesInByteOrderAlsoSideBySide) {
    std::mt19937 generator(25);
    // The first two stems agree in six letters and so compete from the first tail on. ABCDE joins
    // them at two digits and ABC at four, where only three letters of the base remain.
    const std::vector<std::string> stems = {"ABCDEFGH", "ABCDEFXY", "ABCDE", "ABXYZ", "Z", "ABC"};
    const std::vector<std::string> extensions = {".TXT", ".JPG", ".A"};
    std::uniform_int_distribution<std::size_t> stemOf(0, stems.size() - 1);
    std::uniform_int_distribution<std::size_t> extensionOf(0, extensions.size() - 1);
    // Up to six digits are appended, so Z always fits in eight characters, ABC does with five
    // digits or fewer, and ABCDEFGH only with none. This mixes names that keep themselves with
    // names that need a tail.
    std::uniform_int_distribution<int> digitsOf(0, 6);
    std::uniform_int_distribution<int> digitOf(0, 9);
    WorkerPool workers([] { return std::size_t{4}; });
    for (int round = 0; round < 4; ++round) {
        std::set<std::string> unique;
        while (unique.size() < 5000) {
            std::string name = stems[stemOf(generator)];
            for (int digits = digitsOf(generator); digits > 0; --digits) {
                name += static_cast<char>('0' + digitOf(generator));
            }
            unique.insert(name + extensions[extensionOf(generator)]);
        }
        // The set hands the names over in byte order, the order in which slowShortNames returns
        // its result, so the vectors can be compared directly.
        const std::vector<std::string> hosts(unique.begin(), unique.end());
        std::vector<std::string> taken;
        if (round % 2 == 1) {
            // Every second round starts with names already taken, with tails of one to four
            // digits. The count must step over them: with ABCDEF~1.TXT gone, the first tail for
            // that base and extension is ~2 at the lowest.
            taken = {"ABCDEF~1.TXT", "ABCDE~12.JPG", "ABCD~123.A", "ABC~1000.TXT", "Z~5.TXT"};
        }
        const std::vector<std::string> expected = slowShortNames(hosts, taken);
        EXPECT_EQ(assignShortNames(hosts, taken), expected) << "one after another";

        std::vector<DosFields> takenFields;
        takenFields.reserve(taken.size());
        for (const std::string& name : taken) {
            takenFields.push_back(dosFieldsOf(name));
        }
        // Sized beforehand, since the call writes to elements by index and the vector must not
        // grow while workers hold references into it.
        std::vector<DosFields> fields(hosts.size());
        // The return types are spelled out for a reason: without the reference the second function
        // would return a copy and the results would be lost, and the first gives a view of a
        // string that lives in hosts for the whole call.
        assignShortNames(
            hosts.size(), [&](std::size_t i) -> std::string_view { return hosts[i]; },
            [&](std::size_t i) -> DosFields& { return fields[i]; }, takenFields, &workers);
        std::vector<std::string> sideBySide;
        sideBySide.reserve(fields.size());
        for (const DosFields& name : fields) {
            // Turned back into text so that both ways of working are held against the same
            // expected list.
            sideBySide.push_back(dosNameOf(name));
        }
        EXPECT_EQ(sideBySide, expected) << "side by side";
    }
}

TEST(ShortNames, EveryCodePage437CharacterGivesAValidName) {
    // Each character of the code page's upper half, written as UTF-8, in one name.
    const std::vector<std::string> utf8Of = {
        "\u00c7", "\u00fc", "\u00e9", "\u00e2", "\u00e4", "\u00e0", "\u00e5", "\u00e7", "\u00ea",
        "\u00eb", "\u00e8", "\u00ef", "\u00ee", "\u00ec", "\u00c4", "\u00c5", "\u00c9", "\u00e6",
        "\u00c6", "\u00f4", "\u00f6", "\u00f2", "\u00fb", "\u00f9", "\u00ff", "\u00d6", "\u00dc",
        "\u00a2", "\u00a3", "\u00a5", "\u20a7", "\u0192", "\u00e1", "\u00ed", "\u00f3", "\u00fa",
        "\u00f1", "\u00d1", "\u00aa", "\u00ba", "\u00bf", "\u2310", "\u00ac", "\u00bd", "\u00bc",
        "\u00a1", "\u00ab", "\u00bb", "\u2591", "\u2502", "\u2554", "\u2588", "\u03b1", "\u00df",
        "\u0393", "\u03c0", "\u03a3", "\u03c3", "\u00b5", "\u03c4", "\u03a6", "\u0398", "\u03a9",
        "\u03b4", "\u221e", "\u03c6", "\u03b5", "\u2229", "\u2261", "\u00b1", "\u2265", "\u2264",
        "\u2320", "\u00f7", "\u2248", "\u00b0", "\u2219", "\u00b7", "\u221a", "\u207f", "\u00b2",
        "\u25a0", "\u00a0"};
    std::vector<std::string> hosts;
    hosts.reserve(utf8Of.size());
    for (const std::string& character : utf8Of) {
        // The x in front makes sure of a base even where the character itself is dropped, as the
        // no-break space is. Of the line and block drawing characters a few stand for the rest.
        hosts.push_back("x" + character + ".txt");
    }
    // The names share one directory, so characters that come to the same byte collide. The small
    // and the capital e with acute both lead to 90, and only one of the two can go without a tail.
    for (const std::string& dos : assignShortNames(hosts)) {
        EXPECT_TRUE(isValidShortName(dos)) << dos;
    }
}

}  // namespace
}  // namespace fileopen

namespace fileopen {
namespace {

// Self-check over arbitrary bytes: whatever the host file system holds, every entry
// gets a valid, unique DOS name.
TEST(ShortNamesSelfCheck, ArbitraryBytesGiveValidUniqueNames) {
    // Unlike the pieces above, these are raw bytes with no pattern, so most sequences are not
    // valid UTF-8. Slashes and zero bytes occur too, which asks more than a host file system
    // could.
    std::mt19937 generator(437);
    std::uniform_int_distribution<int> byteOf(0, 255);
    // A length of zero is possible, so the empty name is among the inputs at times and must get a
    // valid name as well.
    std::uniform_int_distribution<int> lengthOf(0, 30);
    for (int round = 0; round < 50; ++round) {
        std::set<std::string> unique;
        while (unique.size() < 200) {
            std::string name;
            for (int length = lengthOf(generator); length > 0; --length) {
                name += static_cast<char>(byteOf(generator));
            }
            if (name != "." && name != "..") {
                unique.insert(name);
            }
        }
        const std::vector<std::string> hosts(unique.begin(), unique.end());
        const std::vector<std::string> dosNames = assignShortNames(hosts);
        ASSERT_EQ(dosNames.size(), hosts.size());
        // The set drops repeated names, so an equal size means that no two hosts share one.
        EXPECT_EQ(std::set<std::string>(dosNames.begin(), dosNames.end()).size(), hosts.size());
        for (const std::string& dos : dosNames) {
            EXPECT_TRUE(isValidShortName(dos)) << dos;
        }
    }
}

}  // namespace
}  // namespace fileopen
