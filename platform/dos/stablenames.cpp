#include "platform/dos/stablenames.h"

#include <algorithm>

#include "platform/dos/shortnames.h"

namespace fileopen {

namespace {

const GivenName* findGiven(const std::vector<GivenName>& given, const std::string& hostName) {
    const auto found = std::lower_bound(
        given.begin(), given.end(), hostName,
        [](const GivenName& name, const std::string& host) { return name.hostName < host; });
    return found != given.end() && found->hostName == hostName ? &*found : nullptr;
}

}  // namespace

std::vector<std::string> stableNames(const std::vector<std::string>& hostNames,
                                     const std::vector<GivenName>& given) {
    if (given.empty()) {
        return assignShortNames(hostNames);
    }
    std::vector<std::string> names(hostNames.size());
    std::vector<std::string> newHostNames;
    std::vector<std::size_t> newAt;
    for (std::size_t i = 0; i < hostNames.size(); ++i) {
        if (const GivenName* known = findGiven(given, hostNames[i])) {
            names[i] = known->dosName;
        } else {
            newHostNames.push_back(hostNames[i]);
            newAt.push_back(i);
        }
    }
    if (newHostNames.empty()) {
        return names;
    }
    std::vector<std::string> taken;
    taken.reserve(given.size());
    for (const GivenName& name : given) {
        taken.push_back(name.dosName);
    }
    std::vector<std::string> fresh = assignShortNames(newHostNames, taken);
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        names[newAt[i]] = std::move(fresh[i]);
    }
    return names;
}

std::vector<GivenName> departedNames(const std::vector<std::string>& hostNames,
                                     std::vector<GivenName> given) {
    std::vector<GivenName> departed;
    auto present = hostNames.begin();
    for (GivenName& name : given) {
        present = std::lower_bound(present, hostNames.end(), name.hostName);
        if (present == hostNames.end() || *present != name.hostName) {
            departed.push_back(std::move(name));
        }
    }
    return departed;
}

}  // namespace fileopen
