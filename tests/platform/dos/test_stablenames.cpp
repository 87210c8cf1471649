// DOS names that stay with their entries while a directory changes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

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

std::vector<std::string> dosNamesOf(const HostDirectory& listing) {
    std::vector<std::string> names;
    for (const HostEntry& entry : listing.entries) {
        names.push_back(HostDirectory::dosName(entry));
    }
    return names;
}

std::vector<std::string> hostNamesOf(const HostDirectory& listing) {
    std::vector<std::string> names;
    for (const HostEntry& entry : listing.entries) {
        names.emplace_back(listing.hostName(entry));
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
        const HostDirectory departed = listingOf(c.departed);
        const HostDirectory gone = nameStably(fresh, &before, departed);
        EXPECT_EQ(dosNamesOf(fresh), c.dosNames);
        EXPECT_EQ(hostNamesOf(gone), c.gone);
    }
}

// With nothing before, an exact 8.3 name keeps it (the first in byte order of the
// names that give it), and the others take the lowest free tails in byte order.
TEST(StableNames, ADirectorySeenForTheFirstTimeGetsTheUsualNames) {
    HostDirectory fresh =
        listingOf(unnamed({"SCRATCH", "longname0001.txt", "longname0005.txt", "scratch"}));
    nameStably(fresh, nullptr, HostDirectory{});
    EXPECT_EQ(dosNamesOf(fresh),
              (std::vector<std::string>{"SCRATCH", "LONGNA~1.TXT", "LONGNA~2.TXT", "SCRATC~1"}));
}

}  // namespace
}  // namespace fileopen::test
