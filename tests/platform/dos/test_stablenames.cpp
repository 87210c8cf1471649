// DOS names that stay with their entries while a directory changes.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "platform/dos/givennames.h"
#include "platform/dos/shortnames.h"
#include "platform/dos/stablenames.h"

namespace fileopen::test {
namespace {

struct Named {
    std::string hostName;
    std::string dosName;
};

// A listing of these host names (given in byte order), with these DOS names or,
// where they are "", none yet.
HostDirectory listingOf(const std::vector<Named>& names) {
    HostDirectory listing;
    for (const Named& name : names) {
        HostEntry entry;
        entry.nameOffset = static_cast<std::uint32_t>(listing.names.size());
        entry.dos = dosFieldsOf(name.dosName);
        listing.names.append(name.hostName.c_str(), name.hostName.size() + 1);
        listing.entries.pushBack(entry);
    }
    return listing;
}

// Given names of these host names (in byte order) with these DOS names.
GivenNames givenNamesOf(const std::vector<Named>& names) {
    GivenNames given;
    GivenNames::Writer writer(given);
    for (const Named& name : names) {
        writer.append(name.hostName, dosFieldsOf(name.dosName));
    }
    return given;
}

std::vector<Named> namedOf(const GivenNames& given) {
    std::vector<Named> names;
    for (GivenNames::Reader name(given); name.at(); name.next()) {
        names.push_back({std::string(name.hostName()), dosNameOf(name.dos())});
    }
    return names;
}

bool operator==(const Named& a, const Named& b) {
    return a.hostName == b.hostName && a.dosName == b.dosName;
}

std::ostream& operator<<(std::ostream& out, const Named& name) {
    return out << name.hostName << " -> " << name.dosName;
}

std::vector<std::string> dosNamesOf(const HostDirectory& listing) {
    std::vector<std::string> names;
    for (const HostEntry& entry : listing.entries) {
        names.push_back(HostDirectory::dosName(entry));
    }
    return names;
}

std::vector<std::string> hostNamesOf(const GivenNames& given) {
    std::vector<std::string> names;
    for (GivenNames::Reader name(given); name.at(); name.next()) {
        names.emplace_back(name.hostName());
    }
    return names;
}

std::vector<Named> unnamed(const std::vector<std::string>& hostNames) {
    std::vector<Named> names;
    names.reserve(hostNames.size());
    for (const std::string& hostName : hostNames) {
        names.push_back({hostName, ""});
    }
    return names;
}

struct Case {
    std::string name;
    std::vector<Named> before;          // the listing before, by host name
    std::vector<Named> departed;        // names of entries gone before that
    std::vector<std::string> now;       // host names now, in byte order
    std::vector<std::string> dosNames;  // what they are called now
    std::vector<std::string> gone;      // host names of the departed names after
};

TEST(StableNames, EntriesKeepTheirNamesAndNewOnesGetNamesNeverGiven) {
    const std::vector<Case> cases = {
        {"a new tail does not take an earlier entry's tail",
         {{"longname0005.txt", "LONGNA~1.TXT"}, {"longname0007.txt", "LONGNA~2.TXT"}},
         {},
         {"longname0001.txt", "longname0005.txt", "longname0007.txt"},
         {"LONGNA~3.TXT", "LONGNA~1.TXT", "LONGNA~2.TXT"},
         {}},
        {"an exact 8.3 name that another entry already has gets a tail",
         {{"scratch", "SCRATCH"}},
         {},
         {"SCRATCH", "scratch"},
         {"SCRATC~1", "SCRATCH"},
         {}},
        {"a name that was freed is not handed to another entry",
         {{"report one.doc", "REPORT~1.DOC"}},
         {},
         {"report two.doc"},
         {"REPORT~2.DOC"},
         {"report one.doc"}},
        {"an entry that comes back gets its own name again",
         {{"report one.doc", "REPORT~1.DOC"}},
         {{"report two.doc", "REPORT~2.DOC"}},
         {"report one.doc", "report two.doc"},
         {"REPORT~1.DOC", "REPORT~2.DOC"},
         {}},
        {"names freed long ago stay taken",
         {{"a.txt", "A.TXT"}},
         {{"report one.doc", "REPORT~1.DOC"}},
         {"a.txt", "report three.doc"},
         {"A.TXT", "REPORT~2.DOC"},
         {"report one.doc"}},
        {"new exact names stay exact where nothing had them",
         {{"a.txt", "A.TXT"}},
         {},
         {"a.txt", "b.txt"},
         {"A.TXT", "B.TXT"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostDirectory fresh = listingOf(unnamed(c.now));
        const HostDirectory before = listingOf(c.before);
        const GivenNames gone = nameStably(fresh, &before, givenNamesOf(c.departed));
        EXPECT_EQ(dosNamesOf(fresh), c.dosNames);
        EXPECT_EQ(hostNamesOf(gone), c.gone);
        // A directory whose listing was let go keeps only the names it gave: the
        // same names result.
        HostDirectory again = listingOf(unnamed(c.now));
        const GivenNames goneAgain =
            nameStably(again, nullptr, allGivenNames(before, givenNamesOf(c.departed)));
        EXPECT_EQ(dosNamesOf(again), c.dosNames);
        EXPECT_EQ(hostNamesOf(goneAgain), c.gone);
    }
}

// With nothing before, an exact 8.3 name keeps it (the first in byte order of the
// names that give it), and the others take the lowest free tails in byte order.
TEST(StableNames, ADirectorySeenForTheFirstTimeGetsTheUsualNames) {
    HostDirectory fresh =
        listingOf(unnamed({"SCRATCH", "longname0001.txt", "longname0005.txt", "scratch"}));
    nameStably(fresh, nullptr, GivenNames{});
    EXPECT_EQ(dosNamesOf(fresh),
              (std::vector<std::string>{"SCRATCH", "LONGNA~1.TXT", "LONGNA~2.TXT", "SCRATC~1"}));
}

// Names kept compactly come back as they went in: names that share a part with
// the one before or none, that are the start of the next one, long ones, bytes of
// every value, DOS names alike and unalike.
TEST(GivenNames, GiveBackEveryNameAsItWasGiven) {
    const std::string longName(250, 'l');
    const std::vector<Named> names = {
        {"A", "A"},
        {"AB", "AB"},
        {"ABC.TXT", "ABC.TXT"},
        {"Budget Meeting Final (1).docx", "BUDGET~1.DOC"},
        {"Budget Meeting Final (10).docx", "BUDGE~10.DOC"},
        {"Budget Meeting Final (2).docx", "BUDGET~2.DOC"},
        {longName, "LLLLLL~1"},
        {longName + "x", "LLLLLL~2"},
        {"z\x01\x7f\x80\xc3\xa9\xff", "Z_\x90_~1"},
        {"\xff", "_~1"},
    };
    EXPECT_EQ(namedOf(givenNamesOf(names)), names);
    EXPECT_EQ(givenNamesOf(names).size(), names.size());
    EXPECT_TRUE(namedOf(givenNamesOf({})).empty());
}

}  // namespace
}  // namespace fileopen::test
