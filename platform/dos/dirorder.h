// The order in which DIR lists the entries it selected, as /O asks for it.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/dos/dirswitches.h"
#include "platform/dos/hostdirectory.h"

namespace fileopen {

// The selected entries (indices into the directory's entries, given in name order)
// in the order of the sort keys; without keys, the order of the host names. Ties
// go by name.
std::vector<const HostEntry*> listingOrder(const HostDirectory& directory,
                                           const std::vector<std::size_t>& selected,
                                           const std::vector<SortKey>& order);

}  // namespace fileopen
