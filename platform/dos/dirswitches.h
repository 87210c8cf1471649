// The argument text of DIR taken apart: the path and the switches /A[[:]attributes],
// /O[[:]order] and /B, or the message that tells why the text cannot be used.
// Text alone: nothing is looked up on any drive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fileopen {

// What /A asks of one attribute of an entry.
enum class Wanted { any, with, without };

// Which entries the /A switch lets through.
struct AttributeFilter {
    bool withHidden = false;  // without /A hidden entries are left out
    Wanted directory = Wanted::any;
    Wanted hidden = Wanted::any;
};

struct SortKey {
    char field = 'N';  // N name, E extension, S size, D date and time, G directories first
    bool descending = false;
};

struct DirOptions {
    AttributeFilter filter;
    std::vector<SortKey> order;  // empty: the order of the host names
    bool bare = false;
    std::string path;
    std::string message;  // why the arguments cannot be used ("Invalid switch - /X")
};

// Blanks and tabs separate the arguments; "/" begins a switch, also right after a
// path ("*.*/B"). A later /O replaces an earlier one, /A switches add up.
DirOptions parseDirArguments(std::string_view arguments);

}  // namespace fileopen
