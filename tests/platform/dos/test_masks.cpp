/*
 * Checks how DOS file masks are parsed and matched, on fixed-width fields of eight characters for
 * the name and three for the extension. One group of cases runs each mask through parseMask and
 * matchesMask over a shared directory and compares the full list of names found. Two table tests
 * look at the fields themselves, those of masks and those of file names, where blanks fill what is
 * not used. A last test builds random masks and names to check properties that hold whatever the
 * text.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/dos/masks.h"
#include "platform/dos/shortnames.h"
#include "support/casename.h"

namespace fileopen {
namespace {

// One directory's DOS names; every mask below is matched against all of them.
const std::vector<std::string> directory = {
    ".",         "..",          "README",     "README1",     "README.TXT", "README12.TXT",
    "READ.ME",   "A.TXT",       "AB.TXT",     "AXB.TXT",     "MAIN.C",     "MAKEFILE",
    "XTAR~1.GZ", "CAF\x90.TXT", "CONFIG.SYS", "AUTOEXEC.BAT"};

// Names come back in the order of `directory`, and the comparison is of whole vectors, so a row
// must list its matches in that order; an extra, missing or misplaced name fails the case.
std::vector<std::string> matching(const std::string& mask) {
    const DosMask parsed = parseMask(mask);
    std::vector<std::string> names;
    for (const std::string& name : directory) {
        if (matchesMask(parsed, name)) {
            names.push_back(name);
        }
    }
    return names;
}

struct MaskRow {
    std::string mask;
    std::vector<std::string> matches;
};

// A case is named after its mask.
std::string nameOf(const testing::TestParamInfo<MaskRow>& info) {
    return test::caseName(info.param.mask);
}

class MaskOverOneDirectory : public testing::TestWithParam<MaskRow> {};

TEST_P(MaskOverOneDirectory, MatchesExactlyTheseNames) {
    EXPECT_EQ(matching(GetParam().mask), GetParam().matches) << GetParam().mask;
}

// A `?` also matches the blank that pads a short field: "README?" finds README, but not
// README12.TXT, whose eighth character meets a blank in the mask. A mask without a dot takes any
// extension, while "*." takes only a blank one. Text beyond a field's width is dropped, so
// "*.TXTX" works as "*.TXT". The mask's byte 0x82 finds 0x90 in a name, so ignoring case reaches
// beyond ASCII.
INSTANTIATE_TEST_SUITE_P(
    Masks, MaskOverOneDirectory,
    testing::Values(
        MaskRow{"*.*", directory}, MaskRow{"*", directory},
        MaskRow{"*.", {".", "..", "README", "README1", "MAKEFILE"}},
        MaskRow{"README?", {"README", "README1", "README.TXT"}},
        MaskRow{"readme.txt", {"README.TXT"}}, MaskRow{"Readme", {"README", "README.TXT"}},
        MaskRow{"A*B.TXT", {"A.TXT", "AB.TXT", "AXB.TXT"}},
        MaskRow{"A*.TXT", {"A.TXT", "AB.TXT", "AXB.TXT"}}, MaskRow{"?.TXT", {"A.TXT"}},
        MaskRow{"??.TXT", {"A.TXT", "AB.TXT"}},
        MaskRow{"*.T?T",
                {"README.TXT", "README12.TXT", "A.TXT", "AB.TXT", "AXB.TXT", "CAF\x90.TXT"}},
        MaskRow{"*.TX", {}},
        MaskRow{"*.TXTX",
                {"README.TXT", "README12.TXT", "A.TXT", "AB.TXT", "AXB.TXT", "CAF\x90.TXT"}},
        MaskRow{"README12345.TXT", {"README12.TXT"}},
        MaskRow{"*.?", {".", "..", "README", "README1", "MAIN.C", "MAKEFILE"}},
        MaskRow{"R*", {"README", "README1", "README.TXT", "README12.TXT", "READ.ME"}},
        MaskRow{"R*XYZ.M*", {"READ.ME"}}, MaskRow{"caf\x82.txt", {"CAF\x90.TXT"}},
        MaskRow{"*.GZ", {"XTAR~1.GZ"}}, MaskRow{"*.TAR.GZ", {}}, MaskRow{"????????.???", directory},
        MaskRow{"??????.*",
                {".", "..", "README", "README.TXT", "READ.ME", "A.TXT", "AB.TXT", "AXB.TXT",
                 "MAIN.C", "XTAR~1.GZ", "CAF\x90.TXT", "CONFIG.SYS"}},
        MaskRow{"NOSUCH.*", {}}),
    nameOf);

// Shared by both table tests; in the second one `mask` holds a plain file name.
struct FieldsRow {
    std::string mask;
    std::string name;
    std::string extension;
};

TEST(Masks, FixedFields) {
    const std::vector<FieldsRow> rows = {
        {"*.*", "????????", "???"},
        {"README?", "README? ", "???"},
        {"*.", "????????", "   "},
        {"A*B.TXT", "A???????", "TXT"},
        {"abcdefghij.txtx", "ABCDEFGH", "TXT"},
        {"?", "?       ", "???"},
        {"x*.t*z", "X???????", "T??"},
        {"a.b.c", "A       ", "B.C"},
    };
    for (const FieldsRow& row : rows) {
        const DosMask mask = parseMask(row.mask);
        EXPECT_EQ(mask.name, row.name) << row.mask;
        EXPECT_EQ(mask.extension, row.extension) << row.mask;
    }
}

TEST(Masks, NameAndExtensionFieldsOfDosNames) {
    const std::vector<FieldsRow> rows = {
        {"README.TXT", "README  ", "TXT"},
        {"A", "A       ", "   "},
        {"12345678.123", "12345678", "123"},
        {"XTAR~1.GZ", "XTAR~1  ", "GZ "},
        {".", ".       ", "   "},
        {"..", "..      ", "   "},
    };
    for (const FieldsRow& row : rows) {
        const DosFields fields = dosFieldsOf(row.mask);
        // The fields lie in one sequence: the first eight characters are the name, the rest the
        // extension.
        EXPECT_EQ(std::string(fields.begin(), fields.begin() + 8), row.name) << row.mask;
        EXPECT_EQ(std::string(fields.begin() + 8, fields.end()), row.extension) << row.mask;
    }
}

}  // namespace
}  // namespace fileopen

namespace fileopen {
namespace {

// Self-check over random masks and names: the fields always have their widths, a
// valid name used as a mask matches itself, and "*.*" matches everything.
TEST(MasksSelfCheck, RandomMasksKeepTheFieldShapes) {
    // The fixed seed makes a failing round come up again on the next run with the same standard
    // library.
    std::mt19937 generator(83);
    const std::string maskAlphabet = "AbZ09*?.. \x84~_";
    const std::string nameAlphabet = "ABZ09~_-\x8E";
    std::uniform_int_distribution<std::size_t> maskCharacter(0, maskAlphabet.size() - 1);
    std::uniform_int_distribution<std::size_t> nameCharacter(0, nameAlphabet.size() - 1);
    // Length 0 is included, so the empty mask must yield full-width fields too.
    std::uniform_int_distribution<int> lengthOf(0, 16);
    std::uniform_int_distribution<int> baseLength(1, 8);
    std::uniform_int_distribution<int> extensionLength(0, 3);
    const DosMask all = parseMask("*.*");
    for (int round = 0; round < 2000; ++round) {
        std::string mask;
        for (int length = lengthOf(generator); length > 0; --length) {
            mask += maskAlphabet[maskCharacter(generator)];
        }
        const DosMask parsed = parseMask(mask);
        EXPECT_EQ(parsed.name.size(), 8U) << mask;
        EXPECT_EQ(parsed.extension.size(), 3U) << mask;

        std::string name;
        for (int length = baseLength(generator); length > 0; --length) {
            name += nameAlphabet[nameCharacter(generator)];
        }
        const int extension = extensionLength(generator);
        // The dot is added only before a real extension, so no generated name ends in one.
        if (extension > 0) {
            name += '.';
        }
        for (int length = extension; length > 0; --length) {
            name += nameAlphabet[nameCharacter(generator)];
        }
        EXPECT_TRUE(matchesMask(parseMask(name), name)) << name;
        EXPECT_TRUE(matchesMask(all, name)) << name;
    }
}

}  // namespace
}  // namespace fileopen
