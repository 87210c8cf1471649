#include "platform/dos/dirorder.h"

#include <algorithm>
#include <string>

#include "platform/dos/masks.h"

namespace fileopen {

namespace {

struct Listed {
    std::string nameKey;  // name field then extension field
    std::string extensionKey;
    const HostEntry* entry = nullptr;
};

int compareKey(const Listed& a, const Listed& b, char field) {
    const auto threeWay = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (field) {
        case 'E':
            return threeWay(a.extensionKey, b.extensionKey);
        case 'S':
            return threeWay(a.entry->size, b.entry->size);
        case 'D':
            return threeWay(a.entry->modified, b.entry->modified);
        case 'G':
            return threeWay(!a.entry->isDirectory, !b.entry->isDirectory);
        default:
            return threeWay(a.nameKey, b.nameKey);
    }
}

void sortListed(std::vector<Listed>& listed, const std::vector<SortKey>& order) {
    std::sort(listed.begin(), listed.end(), [&order](const Listed& a, const Listed& b) {
        for (const SortKey& key : order) {
            const int result = compareKey(a, b, key.field);
            if (result != 0) {
                return key.descending ? result > 0 : result < 0;
            }
        }
        return a.nameKey < b.nameKey;
    });
}

std::vector<const HostEntry*> entriesAt(const HostDirectory& directory,
                                        const std::vector<std::size_t>& selected) {
    std::vector<const HostEntry*> entries;
    entries.reserve(selected.size());
    for (const std::size_t i : selected) {
        entries.push_back(&directory.entries[i]);
    }
    return entries;
}

std::vector<const HostEntry*> sortedByKeys(const HostDirectory& directory,
                                           const std::vector<std::size_t>& selected,
                                           const std::vector<SortKey>& order) {
    std::vector<Listed> listed;
    listed.reserve(selected.size());
    for (const std::size_t i : selected) {
        const HostEntry& entry = directory.entries[i];
        std::string name = nameField(entry.dosName);
        std::string extension = extensionField(entry.dosName);
        listed.push_back({name + extension, extension + name, &entry});
    }
    sortListed(listed, order);
    std::vector<const HostEntry*> entries;
    entries.reserve(listed.size());
    for (const Listed& item : listed) {
        entries.push_back(item.entry);
    }
    return entries;
}

}  // namespace

std::vector<const HostEntry*> listingOrder(const HostDirectory& directory,
                                           const std::vector<std::size_t>& selected,
                                           const std::vector<SortKey>& order) {
    if (order.empty()) {
        // The entries are held in byte order of their host names.
        std::vector<const HostEntry*> entries = entriesAt(directory, selected);
        std::sort(entries.begin(), entries.end());
        return entries;
    }
    if (order.size() == 1 && order.front().field == 'N') {
        // The selection already is in name order.
        std::vector<const HostEntry*> entries = entriesAt(directory, selected);
        if (order.front().descending) {
            std::reverse(entries.begin(), entries.end());
        }
        return entries;
    }
    return sortedByKeys(directory, selected, order);
}

}  // namespace fileopen
