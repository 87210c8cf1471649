/*
 * Carries DOS names over from a directory's earlier reading to a fresh one and hands the entries
 * it has no name for to assignShortNames. nameStably looks each fresh entry up in the previous
 * listing and in the departed names, has the newcomers named, then works out the new list of
 * departed names. The lookups and merges are single forward passes, so the listings and name lists
 * must be in byte order of their host names.
 */
#include "platform/dos/stablenames.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace fileopen {

namespace {

// Walks the entries of a listing (sorted by host name) alongside names asked for
// in ascending order.
class NameWalk {
  public:
    explicit NameWalk(const HostDirectory* directory) : directory_(directory) {}

    // The position moves forward and stays on a match, so asking twice for one name works, but a
    // name smaller than an earlier one can be missed. strcmp compares unsigned bytes, the same
    // order string_view gives in the merge.
    const HostEntry* find(const char* hostName) {
        if (directory_ == nullptr) {
            return nullptr;
        }
        const BigArray<HostEntry>& entries = directory_->entries;
        while (at_ < entries.size() &&
               std::strcmp(directory_->hostNameText(entries[at_]), hostName) < 0) {
            ++at_;
        }
        return at_ < entries.size() &&
                       std::strcmp(directory_->hostNameText(entries[at_]), hostName) == 0
                   ? &entries[at_]
                   : nullptr;
    }

  private:
    const HostDirectory* directory_;
    std::size_t at_ = 0;
};

// The same over given names.
class GivenWalk {
  public:
    explicit GivenWalk(const GivenNames& names) : reader_(names) {}

    const DosFields* find(std::string_view hostName) {
        while (reader_.at() && reader_.hostName() < hostName) {
            reader_.next();
        }
        return reader_.at() && reader_.hostName() == hostName ? &reader_.dos() : nullptr;
    }

  private:
    GivenNames::Reader reader_;
};

// The names of a listing (none for nullptr) and given names merged in host-name
// order (the two hold no host name in common), each passed to add(hostName, dos).
template <typename Add>
void mergeNames(const HostDirectory* listing, const GivenNames& given, Add add) {
    std::size_t p = 0;
    const std::size_t listed = listing != nullptr ? listing->entries.size() : 0;
    GivenNames::Reader other(given);
    while (p < listed || other.at()) {
        const std::string_view fromListing =
            p < listed ? listing->hostName(listing->entries[p]) : std::string_view();
        // Once one side is used up, the rest comes from the other. An equal host name would be
        // passed on twice, the given one first, which is why the two must not overlap.
        if (p < listed && (!other.at() || fromListing < other.hostName())) {
            add(fromListing, listing->entries[p].dos);
            ++p;
        } else {
            add(other.hostName(), other.dos());
            other.next();
        }
    }
}

// The names before that the fresh listing no longer holds.
GivenNames departedAfter(const HostDirectory& fresh, const HostDirectory* previous,
                         const GivenNames& departed) {
    GivenNames after;
    {
        GivenNames::Writer writer(after);
        NameWalk present(&fresh);
        std::string name;
        // With A and C in the previous listing, B departed, and A and B in the fresh listing, the
        // merge passes A, B, C. The walk misses only C, so C is kept and B, back again, drops out
        // of the departed names.
        mergeNames(previous, departed, [&](std::string_view hostName, const DosFields& dos) {
            // The walk compares with strcmp and needs a terminated string, which a string_view
            // does not promise; one buffer serves all the names.
            name.assign(hostName);
            if (present.find(name.c_str()) == nullptr) {
                writer.append(hostName, dos);
            }
        });
    }
    return after;
}

// Every name given before: the previous listing's and the departed ones.
std::vector<DosFields> takenNames(const HostDirectory* previous, const GivenNames& departed) {
    std::vector<DosFields> taken;
    taken.reserve((previous != nullptr ? previous->entries.size() : 0) + departed.size());
    if (previous != nullptr) {
        for (const HostEntry& entry : previous->entries) {
            taken.push_back(entry.dos);
        }
    }
    for (GivenNames::Reader name(departed); name.at(); name.next()) {
        taken.push_back(name.dos());
    }
    return taken;
}

}  // namespace

GivenNames nameStably(HostDirectory& fresh, const HostDirectory* previous,
                      const GivenNames& departed, WorkerPool* workers) {
    const auto hostNameAt = [&fresh](std::size_t i) { return fresh.hostName(fresh.entries[i]); };
    if (previous == nullptr && departed.empty()) {
        assignShortNames(
            fresh.size(), hostNameAt,
            [&fresh](std::size_t i) -> DosFields& { return fresh.entries[i].dos; }, {}, workers);
        return {};
    }
    NameWalk before(previous);
    GivenWalk gone(departed);
    std::vector<std::uint32_t> newcomers;
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        HostEntry& entry = fresh.entries[i];
        const HostEntry* known = before.find(fresh.hostNameText(entry));
        const DosFields* back = gone.find(fresh.hostName(entry));
        if (known != nullptr || back != nullptr) {
            // The previous listing's name wins should both hold the host name.
            entry.dos = known != nullptr ? known->dos : *back;
        } else {
            // Indices are collected in ascending order, so the newcomers' host names stay in the
            // byte order that assignShortNames requires.
            newcomers.push_back(static_cast<std::uint32_t>(i));
        }
    }
    if (!newcomers.empty()) {
        // The taken names include those of entries now gone, so a newcomer cannot get a name that
        // a returning entry would claim. Names carried over above are among them too.
        assignShortNames(
            newcomers.size(), [&](std::size_t k) { return hostNameAt(newcomers[k]); },
            [&](std::size_t k) -> DosFields& { return fresh.entries[newcomers[k]].dos; },
            takenNames(previous, departed), workers);
    }
    return departedAfter(fresh, previous, departed);
}

GivenNames allGivenNames(const HostDirectory& listing, const GivenNames& departed) {
    GivenNames all;
    {
        GivenNames::Writer writer(all);
        mergeNames(&listing, departed, [&writer](std::string_view hostName, const DosFields& dos) {
            writer.append(hostName, dos);
        });
    }
    return all;
}

}  // namespace fileopen
