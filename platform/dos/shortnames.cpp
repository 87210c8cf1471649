// Short (8.3) names for host directory entries, generated as file systems with long
// names make their short aliases: a name that already is a valid short name keeps
// it, every other name gets a basis name and the lowest free numeric tail "~n".
// Everything works in the fixed 11-byte fields of a directory entry.
#include "platform/dos/shortnames.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/dos/bigarray.h"
#include "platform/dos/parallel.h"
#include "platform/dos/shortnamebytes.h"
#include "platform/dos/shortnametext.h"

namespace fileopen {
namespace {

constexpr std::array<std::string_view, 12> deviceNames = {
    "CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "LPT4"};

constexpr std::size_t nameWidth = 8;
constexpr std::size_t extensionWidth = 3;

bool isDeviceName(std::string_view name) {
    return std::find(deviceNames.begin(), deviceNames.end(), name) != deviceNames.end();
}

DosFields blankFields() {
    DosFields fields;
    fields.fill(' ');
    return fields;
}

// The basis of a name that needs a numeric tail, in fields: blanks and leading dots
// removed, inner dots removed, up to 8 name and 3 extension characters.
DosFields basisOf(std::string_view dosText) {
    std::size_t start = 0;
    while (start < dosText.size() &&
           (dosText[start] == '.' || isDosBlank(static_cast<unsigned char>(dosText[start])))) {
        ++start;
    }
    std::size_t lastDot = dosText.rfind('.');
    if (lastDot != std::string_view::npos && lastDot < start) {
        lastDot = std::string_view::npos;
    }
    DosFields basis = blankFields();
    std::size_t name = 0;
    const std::size_t nameEnd = lastDot == std::string_view::npos ? dosText.size() : lastDot;
    for (std::size_t i = start; i < nameEnd && name < nameWidth; ++i) {
        const char c = dosText[i];
        if (c != '.' && !isDosBlank(static_cast<unsigned char>(c))) {
            basis[name++] = c;
        }
    }
    if (name == 0) {
        basis[0] = '_';
    }
    std::size_t extension = 0;
    for (std::size_t i = nameEnd + 1;
         lastDot != std::string_view::npos && i < dosText.size() && extension < extensionWidth;
         ++i) {
        const char c = dosText[i];
        if (!isDosBlank(static_cast<unsigned char>(c))) {
            basis[nameWidth + extension++] = c;
        }
    }
    return basis;
}

// Enough names to be worth a thread of their own.
constexpr std::size_t namesPiece = 4096;

// First pass, over independent names: each entry's name is its own where that is a
// valid short name (exact[i] set), else the basis it would take a tail on.
void candidates(std::size_t count, const std::function<std::string_view(std::size_t)>& hostNameAt,
                const std::function<DosFields&(std::size_t)>& nameAt,
                std::vector<std::uint8_t>& exact, WorkerPool* workers) {
    const std::function<void(std::size_t, std::size_t)> work = [&](std::size_t begin,
                                                                   std::size_t end) {
        HostTextConverter converter;
        std::string text;
        for (std::size_t i = begin; i < end; ++i) {
            const bool asItself = converter.convert(hostNameAt(i), text);
            exact[i] = asItself && isValidShortName(text) ? 1 : 0;
            nameAt(i) = exact[i] != 0 ? dosFieldsOf(text) : basisOf(text);
        }
    };
    if (workers != nullptr) {
        workers->forEachPiece(count, namesPiece, work);
    } else {
        work(0, count);
    }
}

std::uint32_t hashOf(const DosFields& fields) {
    std::uint64_t low = 0;
    std::uint32_t high = 0;
    std::memcpy(&low, fields.data(), 8);
    std::memcpy(&high, fields.data() + 8, 3);
    const std::uint64_t mixed = (low ^ (std::uint64_t{high} << 29)) * 0x9E3779B97F4A7C15ULL;
    return static_cast<std::uint32_t>(mixed >> 32);
}

// The names in use: those taken before and those the entries keep as they are, by
// reference (index into `taken`, then entry number) with their hash beside it, in
// one open-addressed table kept at most half full. A tail name can meet only these.
class NamesInUse {
  public:
    NamesInUse(const std::vector<DosFields>& taken,
               const std::function<DosFields&(std::size_t)>& nameAt, std::size_t kept)
        : taken_(taken), nameAt_(nameAt), slots_((taken.size() + kept) * 2 + 8, empty) {
        for (std::size_t i = 0; i < taken.size(); ++i) {
            insertReference(static_cast<std::uint32_t>(i));
        }
    }

    bool contains(const DosFields& fields) const {
        const std::uint32_t hash = hashOf(fields);
        for (std::size_t slot = slotOf(hash);; slot = next(slot)) {
            const std::uint64_t held = slots_[slot];
            if (held == empty) {
                return false;
            }
            if (static_cast<std::uint32_t>(held >> 32) == hash &&
                fieldsOf(static_cast<std::uint32_t>(held)) == fields) {
                return true;
            }
        }
    }
    // Entry i keeps its name.
    void keep(std::size_t entry) {
        insertReference(static_cast<std::uint32_t>(taken_.size() + entry));
    }

  private:
    static constexpr std::uint64_t empty = ~std::uint64_t{0};

    const DosFields& fieldsOf(std::uint32_t reference) const {
        return reference < taken_.size() ? taken_[reference] : nameAt_(reference - taken_.size());
    }
    std::size_t slotOf(std::uint32_t hash) const {
        return static_cast<std::size_t>((std::uint64_t{hash} * slots_.size()) >> 32);
    }
    std::size_t next(std::size_t slot) const { return slot + 1 == slots_.size() ? 0 : slot + 1; }
    void insertReference(std::uint32_t reference) {
        const std::uint32_t hash = hashOf(fieldsOf(reference));
        std::size_t slot = slotOf(hash);
        while (slots_[slot] != empty) {
            slot = next(slot);
        }
        slots_[slot] = (std::uint64_t{hash} << 32) | reference;
    }

    const std::vector<DosFields>& taken_;
    const std::function<DosFields&(std::size_t)>& nameAt_;
    std::vector<std::uint64_t> slots_;
};

constexpr std::size_t longestTail = nameWidth - 1;  // digits, after the "~"

// The characters of the basis that a name with a tail of `digits` digits keeps:
// as many as leave room for "~" and the digits.
std::size_t keptByTail(const DosFields& basis, std::size_t digits) {
    std::size_t basisLength = nameWidth;
    while (basisLength > 0 && basis[basisLength - 1] == ' ') {
        --basisLength;
    }
    return std::min(basisLength, nameWidth - 1 - digits);
}

// What the names with tails of `digits` digits have in common for a basis: the
// characters of the basis they keep and the extension, blank elsewhere. Bases of
// one key draw their tails from one counter.
DosFields tailKeyOf(const DosFields& basis, std::size_t digits) {
    DosFields key = blankFields();
    std::copy_n(basis.begin(), keptByTail(basis, digits), key.begin());
    std::copy_n(basis.begin() + nameWidth, extensionWidth, key.begin() + nameWidth);
    return key;
}

// The name of a key with a numeric tail of `digits` digits.
DosFields withTail(const DosFields& key, std::size_t digits, int tail) {
    DosFields name = key;
    const std::size_t prefix = keptByTail(key, digits);
    name[prefix] = '~';
    for (std::size_t i = digits; i > 0; --i, tail /= 10) {
        name[prefix + i] = static_cast<char>('0' + tail % 10);
    }
    return name;
}

// Enough entries in a tail pass to be worth a thread of their own.
constexpr std::size_t tailsPiece = 8192;

// Hands out the lowest free numeric tails, as if entry after entry in byte order
// took the lowest tail of one digit that is free for its key, else of two digits,
// and so on. Names in use are those kept and taken before; two tail names given
// now are never equal, since a tail name tells its key, digit count and tail. So
// each key hands its free tails out in ascending order to the entries that come
// to it, in entry order, and what is left over goes on to the next digit count.
// That is done a digit count at a time: the entries still without a name grouped
// by key (a sort by key hash, then entry), each key's group worked on its own,
// side by side.
class TailPass {
  public:
    TailPass(const NamesInUse& inUse, const std::function<DosFields&(std::size_t)>& nameAt,
             WorkerPool* workers)
        : inUse_(inUse), nameAt_(nameAt), workers_(workers) {}

    // Gives the entries their names; those the tails of `digits` digits did not
    // reach are left in `waiting` (entry numbers).
    void giveTails(BigArray<std::uint64_t>& waiting, std::size_t digits) {
        forEachOf(waiting.size(), tailsPiece, [&](std::size_t k) {
            const auto entry = static_cast<std::uint32_t>(waiting[k]);
            waiting[k] = (std::uint64_t{hashOf(tailKeyOf(nameAt_(entry), digits))} << 32) | entry;
        });
        if (workers_ != nullptr) {
            sortInParallel(*workers_, waiting.begin(), waiting.end(), std::less<>());
        } else {
            std::sort(waiting.begin(), waiting.end());
        }
        // Each piece works the groups that begin in it, to their end; an entry
        // that gets its name is marked done in place. Where each piece's first
        // group begins is found before any is marked (none: where the next
        // piece's does).
        const std::size_t pieces = (waiting.size() + tailsPiece - 1) / tailsPiece;
        std::vector<std::size_t> starts(pieces + 1, waiting.size());
        forEachOf(pieces, 1, [&](std::size_t piece) {
            std::size_t at = piece * tailsPiece;
            const std::size_t last = std::min(waiting.size(), at + tailsPiece);
            while (at > 0 && at < last && hashPart(waiting[at]) == hashPart(waiting[at - 1])) {
                ++at;
            }
            starts[piece] = at < last ? at : noStart;
        });
        for (std::size_t piece = pieces; piece-- > 0;) {
            if (starts[piece] == noStart) {
                starts[piece] = starts[piece + 1];
            }
        }
        forEachOf(pieces, 1, [&](std::size_t piece) {
            const std::size_t last = starts[piece + 1];
            for (std::size_t at = starts[piece]; at < last;) {
                std::size_t groupEnd = at + 1;
                while (groupEnd < last && hashPart(waiting[groupEnd]) == hashPart(waiting[at])) {
                    ++groupEnd;
                }
                giveTailsOfHash(waiting.data() + at, waiting.data() + groupEnd, digits);
                at = groupEnd;
            }
        });
        waiting.resize(static_cast<std::size_t>(std::remove(waiting.begin(), waiting.end(), done) -
                                                waiting.begin()));
    }

  private:
    static constexpr std::uint64_t done = ~std::uint64_t{0};
    static constexpr std::size_t noStart = ~std::size_t{0};

    static std::uint32_t hashPart(std::uint64_t waiting) {
        return static_cast<std::uint32_t>(waiting >> 32);
    }

    // step(k) for each k in [0, count), side by side in pieces of at least
    // `minimumPiece`.
    void forEachOf(std::size_t count, std::size_t minimumPiece,
                   const std::function<void(std::size_t)>& step) const {
        const std::function<void(std::size_t, std::size_t)> work = [&](std::size_t begin,
                                                                       std::size_t end) {
            for (std::size_t k = begin; k < end; ++k) {
                step(k);
            }
        };
        if (workers_ != nullptr) {
            workers_->forEachPiece(count, minimumPiece, work);
        } else {
            work(0, count);
        }
    }

    // The entries of [first, last), whose keys share a hash, in entry order: the
    // keys of one hash are almost always one key, else they are told apart.
    void giveTailsOfHash(std::uint64_t* first, std::uint64_t* last, std::size_t digits) {
        const auto entryOf = [](std::uint64_t waiting) {
            return static_cast<std::uint32_t>(waiting);
        };
        const DosFields key = tailKeyOf(nameAt_(entryOf(*first)), digits);
        if (std::all_of(first + 1, last, [&](std::uint64_t waiting) {
                return tailKeyOf(nameAt_(entryOf(waiting)), digits) == key;
            })) {
            giveTailsOfKey(key, first, last, digits);
            return;
        }
        std::vector<std::pair<DosFields, std::uint64_t*>> keys;
        for (std::uint64_t* waiting = first; waiting != last; ++waiting) {
            keys.emplace_back(tailKeyOf(nameAt_(entryOf(*waiting)), digits), waiting);
        }
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::uint64_t> ofKey;
        for (std::size_t k = 0; k < keys.size();) {
            std::size_t end = k;
            ofKey.clear();
            for (; end < keys.size() && keys[end].first == keys[k].first; ++end) {
                ofKey.push_back(*keys[end].second);
            }
            giveTailsOfKey(keys[k].first, ofKey.data(), ofKey.data() + ofKey.size(), digits);
            for (std::size_t j = k; j < end; ++j) {
                *keys[j].second = ofKey[j - k];
            }
            k = end;
        }
    }

    // The entries of [first, last), of one key, in entry order, each the next
    // free tail of the key while there is one; those given one are marked done.
    void giveTailsOfKey(const DosFields& key, std::uint64_t* first, const std::uint64_t* last,
                        std::size_t digits) {
        const int lowest = firstTail(digits);
        const int highest = lowest * 10 - 1;
        int tail = lowest;
        for (std::uint64_t* waiting = first; waiting != last && tail <= highest; ++waiting) {
            while (tail <= highest && inUse_.contains(withTail(key, digits, tail))) {
                ++tail;
            }
            if (tail <= highest) {
                nameAt_(static_cast<std::uint32_t>(*waiting)) = withTail(key, digits, tail++);
                *waiting = done;
            }
        }
    }

    static int firstTail(std::size_t digits) {
        int first = 1;
        for (std::size_t d = 1; d < digits; ++d) {
            first *= 10;
        }
        return first;
    }

    const NamesInUse& inUse_;
    const std::function<DosFields&(std::size_t)>& nameAt_;
    WorkerPool* workers_;
};

}  // namespace

DosFields dosFieldsOf(std::string_view dosName) {
    DosFields fields = blankFields();
    const std::size_t dot =
        dosName == "." || dosName == ".." ? std::string_view::npos : dosName.find('.');
    const std::string_view name = dosName.substr(0, dot);
    std::copy_n(name.begin(), std::min(name.size(), nameWidth), fields.begin());
    if (dot != std::string_view::npos) {
        const std::string_view extension = dosName.substr(dot + 1);
        std::copy_n(extension.begin(), std::min(extension.size(), extensionWidth),
                    fields.begin() + nameWidth);
    }
    return fields;
}

std::string dosNameOf(const DosFields& fields) {
    std::string name(fields.begin(), fields.begin() + nameWidth);
    name.erase(name.find_last_not_of(' ') + 1);
    std::string extension(fields.begin() + nameWidth, fields.end());
    extension.erase(extension.find_last_not_of(' ') + 1);
    return extension.empty() ? name : name + '.' + extension;
}

bool isValidShortName(std::string_view name) {
    constexpr std::size_t longest = nameWidth + 1 + extensionWidth;
    if (name.size() > longest) {
        return false;  // most host names: no need to look further
    }
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view extension =
        dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (base.empty() || base.size() > nameWidth || extension.size() > extensionWidth ||
        (dot != std::string_view::npos && extension.empty())) {
        return false;
    }
    const auto allowed = [](char c) { return isShortNameByte(static_cast<unsigned char>(c)); };
    return std::all_of(base.begin(), base.end(), allowed) &&
           std::all_of(extension.begin(), extension.end(), allowed) && !isDeviceName(base);
}

void assignShortNames(std::size_t count,
                      const std::function<std::string_view(std::size_t)>& hostNameAt,
                      const std::function<DosFields&(std::size_t)>& nameAt,
                      const std::vector<DosFields>& taken, WorkerPool* workers) {
    std::vector<std::uint8_t> exact(count);
    candidates(count, hostNameAt, nameAt, exact, workers);
    const auto kept = static_cast<std::size_t>(std::count(exact.begin(), exact.end(), 1));
    NamesInUse inUse(taken, nameAt, kept);
    for (std::size_t i = 0; i < count; ++i) {
        if (exact[i] != 0) {
            if (inUse.contains(nameAt(i))) {
                exact[i] = 0;  // its own name went to an entry before it: the basis is the same
            } else {
                inUse.keep(i);
            }
        }
    }
    BigArray<std::uint64_t> waiting;
    waiting.reserve(count - std::min(count, kept));
    for (std::size_t i = 0; i < count; ++i) {
        if (exact[i] == 0) {
            waiting.pushBack(i);
        }
    }
    TailPass tails(inUse, nameAt, workers);
    for (std::size_t digits = 1; digits <= longestTail && !waiting.empty(); ++digits) {
        tails.giveTails(waiting, digits);
    }
    if (!waiting.empty()) {
        const auto first = static_cast<std::uint32_t>(
            *std::min_element(waiting.begin(), waiting.end(), [](std::uint64_t a, std::uint64_t b) {
                return static_cast<std::uint32_t>(a) < static_cast<std::uint32_t>(b);
            }));
        throw std::length_error("no numeric tail is left for the short name " +
                                dosNameOf(nameAt(first)));
    }
}

std::vector<std::string> assignShortNames(const std::vector<std::string>& hostNames,
                                          const std::vector<std::string>& taken) {
    std::vector<std::size_t> order(hostNames.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return hostNames[a] < hostNames[b]; });
    std::vector<DosFields> takenFields;
    takenFields.reserve(taken.size());
    for (const std::string& name : taken) {
        takenFields.push_back(dosFieldsOf(name));
    }
    std::vector<DosFields> fields(hostNames.size());
    assignShortNames(
        hostNames.size(), [&](std::size_t i) -> std::string_view { return hostNames[order[i]]; },
        [&](std::size_t i) -> DosFields& { return fields[i]; }, takenFields);
    std::vector<std::string> names(hostNames.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        names[order[i]] = dosNameOf(fields[i]);
    }
    return names;
}

}  // namespace fileopen
