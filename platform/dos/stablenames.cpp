#include "platform/dos/stablenames.h"

#include <cstring>
#include <vector>

namespace fileopen {

namespace {

// Walks the entries of a listing (sorted by host name) alongside names asked for
// in ascending order.
class NameWalk {
  public:
    explicit NameWalk(const HostDirectory* directory) : directory_(directory) {}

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

void addDeparted(HostDirectory& into, const char* hostName, const DosFields& dos) {
    HostEntry name;
    name.nameOffset = static_cast<std::uint32_t>(into.names.size());
    name.dos = dos;
    into.names.append(hostName, std::strlen(hostName) + 1);
    into.entries.pushBack(name);
}

// The names before that the fresh listing no longer holds, merged in host-name order.
HostDirectory departedAfter(const HostDirectory& fresh, const HostDirectory* previous,
                            const HostDirectory& departed) {
    HostDirectory after;
    NameWalk present(&fresh);
    std::size_t p = 0;
    std::size_t d = 0;
    const std::size_t previousCount = previous != nullptr ? previous->entries.size() : 0;
    while (p < previousCount || d < departed.entries.size()) {
        const char* fromPrevious =
            p < previousCount ? previous->hostNameText(previous->entries[p]) : nullptr;
        const char* fromDeparted =
            d < departed.entries.size() ? departed.hostNameText(departed.entries[d]) : nullptr;
        const bool takePrevious =
            fromDeparted == nullptr ||
            (fromPrevious != nullptr && std::strcmp(fromPrevious, fromDeparted) < 0);
        if (takePrevious) {
            if (present.find(fromPrevious) == nullptr) {
                addDeparted(after, fromPrevious, previous->entries[p].dos);
            }
            ++p;
        } else {
            if (present.find(fromDeparted) == nullptr) {
                addDeparted(after, fromDeparted, departed.entries[d].dos);
            }
            ++d;
        }
    }
    return after;
}

// Every name given before: the previous listing's and the departed ones.
std::vector<DosFields> takenNames(const HostDirectory* previous, const HostDirectory& departed) {
    std::vector<DosFields> taken;
    taken.reserve((previous != nullptr ? previous->entries.size() : 0) + departed.entries.size());
    if (previous != nullptr) {
        for (const HostEntry& entry : previous->entries) {
            taken.push_back(entry.dos);
        }
    }
    for (const HostEntry& name : departed.entries) {
        taken.push_back(name.dos);
    }
    return taken;
}

}  // namespace

HostDirectory nameStably(HostDirectory& fresh, const HostDirectory* previous,
                         const HostDirectory& departed, WorkerPool* workers) {
    const auto hostNameAt = [&fresh](std::size_t i) { return fresh.hostName(fresh.entries[i]); };
    if (previous == nullptr && departed.entries.empty()) {
        assignShortNames(
            fresh.size(), hostNameAt,
            [&fresh](std::size_t i) -> DosFields& { return fresh.entries[i].dos; }, {}, workers);
        return {};
    }
    NameWalk before(previous);
    NameWalk gone(&departed);
    std::vector<std::uint32_t> newcomers;
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        HostEntry& entry = fresh.entries[i];
        const HostEntry* known = before.find(fresh.hostNameText(entry));
        const HostEntry* back = gone.find(fresh.hostNameText(entry));
        if (known != nullptr || back != nullptr) {
            entry.dos = known != nullptr ? known->dos : back->dos;
        } else {
            newcomers.push_back(static_cast<std::uint32_t>(i));
        }
    }
    if (!newcomers.empty()) {
        assignShortNames(
            newcomers.size(), [&](std::size_t k) { return hostNameAt(newcomers[k]); },
            [&](std::size_t k) -> DosFields& { return fresh.entries[newcomers[k]].dos; },
            takenNames(previous, departed), workers);
    }
    return departedAfter(fresh, previous, departed);
}

}  // namespace fileopen
