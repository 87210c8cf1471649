// DOS names that stay with their entries while a directory changes, as a FAT
// volume keeps the short names it once gave.
#pragma once

#include <string>
#include <vector>

namespace fileopen {

struct GivenName {
    std::string hostName;
    std::string dosName;
};

// The DOS names of a directory's host names (in byte order), given every name the
// directory has given out before (in byte order of the host names): an entry seen
// before keeps its name, a new entry gets one that no entry ever had. With nothing
// given before, the names of a directory seen for the first time.
std::vector<std::string> stableNames(const std::vector<std::string>& hostNames,
                                     const std::vector<GivenName>& given);

// The names of `given` whose host names are not among `hostNames` (both in byte
// order of the host names), kept for when such an entry comes back.
std::vector<GivenName> departedNames(const std::vector<std::string>& hostNames,
                                     std::vector<GivenName> given);

}  // namespace fileopen
