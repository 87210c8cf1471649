/*
 * Sorts a DIR selection without moving the selection itself. listingOrder makes a list of
 * positions counting up from 0 and sorts that, asking compareKey about one sort key after another
 * until one tells the two entries apart. A position indexes `selected` and `status` directly,
 * while the value found in `selected` indexes the directory's entries. orderNeedsStatus tells a
 * caller beforehand whether the sort will read `status` at all.
 */
#include "platform/dos/dirorder.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace fileopen {

namespace {

// Compares instead of subtracting, so that values far apart cannot overflow.
int threeWay(long long a, long long b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// memcmp compares bytes as unsigned, so characters above 127 sort after the ASCII ones.
int compareFields(const char* a, const char* b, std::size_t length) {
    const int result = std::memcmp(a, b, length);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// One key of /O for the entries at two positions of the selection.
int compareKey(const HostDirectory& directory, const std::vector<std::uint32_t>& selected,
               const std::vector<EntryStatus>& status, std::uint32_t a, std::uint32_t b,
               char field) {
    const HostEntry& left = directory.entries[selected[a]];
    const HostEntry& right = directory.entries[selected[b]];
    switch (field) {
        case 'E': {
            // The extension is the three characters from offset 8. Equal extensions are decided by
            // the first eight, so a descending E also reverses the names within one extension.
            const int extension = compareFields(left.dos.data() + 8, right.dos.data() + 8, 3);
            return extension != 0 ? extension : compareFields(left.dos.data(), right.dos.data(), 8);
        }
        case 'S':
            return threeWay(status[a].size, status[b].size);
        case 'D':
            return threeWay(status[a].modified, status[b].modified);
        case 'G':
            // Directories rank 0 and everything else 1: ascending puts directories first,
            // descending puts them last.
            return threeWay(left.isDirectory() ? 0 : 1, right.isDirectory() ? 0 : 1);
        default:
            return compareFields(left.dos.data(), right.dos.data(), left.dos.size());
    }
}

}  // namespace

bool orderNeedsStatus(const std::vector<SortKey>& order) {
    return std::any_of(order.begin(), order.end(),
                       [](const SortKey& key) { return key.field == 'S' || key.field == 'D'; });
}

bool isNameOrder(const std::vector<SortKey>& order) {
    return order.size() == 1 && order.front().field == 'N';
}

std::vector<std::uint32_t> listingOrder(const HostDirectory& directory,
                                        const std::vector<std::uint32_t>& selected,
                                        const std::vector<SortKey>& order,
                                        const std::vector<EntryStatus>& status) {
    std::vector<std::uint32_t> positions(selected.size());
    std::iota(positions.begin(), positions.end(), 0U);
    std::stable_sort(positions.begin(), positions.end(), [&](std::uint32_t a, std::uint32_t b) {
        for (const SortKey& key : order) {
            const int result = compareKey(directory, selected, status, a, b, key.field);
            if (result != 0) {
                return key.descending ? result > 0 : result < 0;
            }
        }
        return false;  // the selection is in name order: ties keep it
    });
    return positions;
}

}  // namespace fileopen
