// The names of parameterised cases, as ctest lists them and "ctest -R" selects them.
#include <gtest/gtest.h>

#include <string>

#include "support/casename.h"

namespace fileopen::test {
namespace {

// Letters stay as they are; the other characters here become words, joined to their neighbours by
// underscores.
TEST(CaseName, SpellsEveryCharacterThatCannotStandInATestName) {
    EXPECT_EQ(caseName("README"), "README");
    EXPECT_EQ(caseName("/A-D"), "slash_A_minus_D");
    EXPECT_EQ(caseName("DIR /A-D /ON"), "DIR_slash_A_minus_D_slash_ON");
    EXPECT_EQ(caseName("*.*"), "star_dot_star");
    EXPECT_EQ(caseName("C:\\DOS\\*.COM"), "C_colon_backslash_DOS_backslash_star_dot_COM");
    EXPECT_EQ(caseName("A\tB"), "A_tab_B");
    // The é is two bytes in UTF-8, and each is spelled by its own hex value.
    EXPECT_EQ(caseName("caf\xc3\xa9.txt"), "caf_xC3_xA9_dot_txt");
    EXPECT_EQ(caseName(""), "empty");
}

// A blank between words becomes a bare underscore, while one at either end is spelled out, which
// keeps "lead" and " lead" distinct.
TEST(CaseName, TellsTextsApartThatDifferOnlyInBlanksAtTheEnds) {
    EXPECT_EQ(caseName("my file"), "my_file");
    EXPECT_EQ(caseName(" lead"), "blank_lead");
    EXPECT_EQ(caseName("trail "), "trail_blank");
    EXPECT_EQ(caseName("   "), "blank_blank_blank");
    EXPECT_NE(caseName("lead"), caseName(" lead"));
}

}  // namespace
}  // namespace fileopen::test
