// The order in which DIR lists the entries it selected, as /O asks for it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dos/dirswitches.h"
#include "platform/dos/hostdirectory.h"

namespace fileopen {

// True when the order needs the entries' sizes or times (/OS, /OD).
bool orderNeedsStatus(const std::vector<SortKey>& order);

// True when the order is the name order the selection comes in, or its reverse
// (/ON, /O-N), so that the listing can follow the selection as it stands.
bool isNameOrder(const std::vector<SortKey>& order);

// The selected entries (entry numbers, given in name order) in the order of the
// sort keys, as positions into `selected`. Ties go by name. `status` holds the
// entries' sizes and times (position by position) where the order needs them.
// Without keys, or for the name order alone, a listing follows its selection instead.
std::vector<std::uint32_t> listingOrder(const HostDirectory& directory,
                                        const std::vector<std::uint32_t>& selected,
                                        const std::vector<SortKey>& order,
                                        const std::vector<EntryStatus>& status);

}  // namespace fileopen
