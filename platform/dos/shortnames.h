// DOS 8.3 names for the entries of one host directory.
#pragma once

#include <string>
#include <vector>

namespace fileopen {

// The DOS names of a directory's entries, given the host names of all its entries
// (bytes as the host file system holds them, "." and ".." excluded). Result i is the
// DOS name (NAME or NAME.EXT, upper case, code page 437) of hostNames[i]. The names
// are unique within the result and depend only on the set of host names, not on the
// order in which they are given. O(N log N).
//
// `taken` are DOS names the directory has given out before and that no new entry
// may have (a name once given stays with its entry); with none taken, the names
// are the ones a directory seen for the first time gets.
std::vector<std::string> assignShortNames(const std::vector<std::string>& hostNames,
                                          const std::vector<std::string>& taken = {});

// True when the text is a valid DOS 8.3 name as a short name holds it: 1-8 name
// characters, optionally "." and 1-3 extension characters, all of them allowed in a
// short name, upper case, and not a device name.
bool isValidShortName(const std::string& name);

}  // namespace fileopen
