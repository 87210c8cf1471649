// DOS names that stay with their entries while a directory changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/shortnames.h"
#include "platform/dos/stablenames.h"

namespace fileopen::test {
namespace {

struct Case {
    std::string name;
    std::vector<GivenName> given;       // before, by host name
    std::vector<std::string> now;       // host names now, in byte order
    std::vector<std::string> dosNames;  // what they are called now
};

TEST(StableNames, EntriesKeepTheirNamesAndNewOnesGetNamesNeverGiven) {
    const std::vector<Case> cases = {
        {"a new tail does not take an earlier entry's tail",
         {{"longname0005.txt", "LONGNA~1.TXT"}, {"longname0007.txt", "LONGNA~2.TXT"}},
         {"longname0001.txt", "longname0005.txt", "longname0007.txt"},
         {"LONGNA~3.TXT", "LONGNA~1.TXT", "LONGNA~2.TXT"}},
        {"an exact 8.3 name that another entry already has gets a tail",
         {{"scratch", "SCRATCH"}},
         {"SCRATCH", "scratch"},
         {"SCRATC~1", "SCRATCH"}},
        {"a name that was freed is not handed to another entry",
         {{"report one.doc", "REPORT~1.DOC"}},
         {"report two.doc"},
         {"REPORT~2.DOC"}},
        {"an entry that comes back gets its own name again",
         {{"report one.doc", "REPORT~1.DOC"}, {"report two.doc", "REPORT~2.DOC"}},
         {"report one.doc"},
         {"REPORT~1.DOC"}},
        {"new exact names stay exact where nothing had them",
         {{"a.txt", "A.TXT"}},
         {"a.txt", "b.txt"},
         {"A.TXT", "B.TXT"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stableNames(c.now, c.given), c.dosNames) << c.name;
    }
}

TEST(StableNames, ADirectorySeenForTheFirstTimeGetsTheUsualNames) {
    const std::vector<std::string> names = {"SCRATCH", "longname0001.txt", "longname0005.txt",
                                            "scratch"};
    EXPECT_EQ(stableNames(names, {}), assignShortNames(names));
}

TEST(StableNames, DepartedNamesAreKept) {
    const std::vector<GivenName> given = {
        {"a.txt", "A.TXT"}, {"long file.txt", "LONGFI~1.TXT"}, {"z.txt", "Z.TXT"}};
    const std::vector<GivenName> departed = departedNames({"a.txt", "z.txt"}, given);
    ASSERT_EQ(departed.size(), 1U);
    EXPECT_EQ(departed[0].hostName, "long file.txt");
    EXPECT_EQ(departed[0].dosName, "LONGFI~1.TXT");
}

}  // namespace
}  // namespace fileopen::test
