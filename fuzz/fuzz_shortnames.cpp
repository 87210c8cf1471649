// The 8.3 name generator: the input, cut at "/" and NUL (the two bytes a host
// name cannot hold), is one directory's host names. Every DOS name is valid and
// unique in the directory, an ASCII host name that already is a valid 8.3 name
// keeps it, and the names are the same whatever order the host names come in.
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzztree.h"
#include "platform/dos/shortnames.h"

namespace fileopen::fuzz {
namespace {

// Distinct host names, "." and ".." left out as a directory listing leaves them out.
std::vector<std::string> hostNamesOf(std::string_view input) {
    std::set<std::string> names;
    std::size_t start = 0;
    while (start <= input.size()) {
        std::size_t end = input.find_first_of(std::string_view("/\0", 2), start);
        if (end == std::string_view::npos) {
            end = input.size();
        }
        const std::string name(input.substr(start, end - start));
        if (!name.empty() && name != "." && name != "..") {
            names.insert(name);
        }
        start = end + 1;
    }
    return {names.begin(), names.end()};
}

// Host names are UTF-8: only an ASCII name stands for itself in code page 437.
bool isPlainAscii(const std::string& name) {
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::map<std::string, std::string> namesByHostName(const std::vector<std::string>& hostNames) {
    const std::vector<std::string> dosNames = assignShortNames(hostNames);
    if (dosNames.size() != hostNames.size()) {
        finding("not one DOS name per host name");
    }
    std::map<std::string, std::string> byHostName;
    for (std::size_t i = 0; i < hostNames.size(); ++i) {
        byHostName.emplace(hostNames[i], dosNames[i]);
    }
    return byHostName;
}

}  // namespace
}  // namespace fileopen::fuzz

// NOLINTNEXTLINE(readability-identifier-naming): the name libFuzzer calls
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace fileopen;
    using namespace fileopen::fuzz;
    std::vector<std::string> hostNames =
        hostNamesOf(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto names = namesByHostName(hostNames);
    std::set<std::string> seen;
    for (const auto& [hostName, dosName] : names) {
        if (!isValidShortName(dosName)) {
            finding("a DOS name is not a valid 8.3 name");
        }
        if (!seen.insert(dosName).second) {
            finding("two host names share a DOS name");
        }
        if (isPlainAscii(hostName) && isValidShortName(hostName) && dosName != hostName) {
            finding("a valid 8.3 host name did not keep its name");
        }
    }
    std::reverse(hostNames.begin(), hostNames.end());
    if (namesByHostName(hostNames) != names) {
        finding("the names depend on the order of the host names (reversed)");
    }
    if (hostNames.size() > 2) {
        std::rotate(hostNames.begin(), hostNames.begin() + hostNames.size() / 2, hostNames.end());
        if (namesByHostName(hostNames) != names) {
            finding("the names depend on the order of the host names (rotated)");
        }
    }
    return 0;
}
