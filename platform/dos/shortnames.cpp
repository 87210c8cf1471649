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
#include <unordered_map>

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

// Hands out the lowest free numeric tail. Tails of k digits keep the first 7-k
// characters of the basis, so all bases sharing those characters (and the
// extension) share one counter, which only moves forward past names in use.
// A tail name can only meet a name in use: two tail names given now are never
// equal, since a tail name tells its prefix, digit count, tail and extension.
class TailGenerator {
  public:
    explicit TailGenerator(const NamesInUse& inUse) : inUse_(inUse) {}

    DosFields next(const DosFields& basis) {
        std::size_t basisLength = nameWidth;
        while (basisLength > 0 && basis[basisLength - 1] == ' ') {
            --basisLength;
        }
        // The bases that share the one-digit prefix share every longer one too, so
        // the digit counts they used up are skipped at once.
        Counter& oneDigit =
            counters_.try_emplace(keyOf(basis, std::min(basisLength, nameWidth - 2), 1))
                .first->second;
        int first = 1;
        for (std::size_t digits = 1; digits < oneDigit.firstOpenDigits; ++digits) {
            first *= 10;
        }
        for (std::size_t digits = oneDigit.firstOpenDigits; digits < nameWidth; ++digits) {
            const int last = first * 10 - 1;
            const std::size_t prefix = std::min(basisLength, nameWidth - 1 - digits);
            Counter& counter =
                digits == 1 ? oneDigit
                            : counters_.try_emplace(keyOf(basis, prefix, digits)).first->second;
            int& tail = counter.nextTail;
            tail = std::max(tail, first);
            for (; tail <= last; ++tail) {
                const DosFields candidate = withTail(basis, prefix, tail);
                if (!inUse_.contains(candidate)) {
                    ++tail;
                    return candidate;
                }
            }
            oneDigit.firstOpenDigits = digits + 1;
            first *= 10;
        }
        throw std::length_error("no numeric tail is left for the short name " + dosNameOf(basis));
    }

  private:
    using Key = std::array<char, 12>;  // the prefix, the extension, the digit count
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            DosFields fields;
            std::copy_n(key.begin(), fields.size(), fields.begin());
            return hashOf(fields) ^ static_cast<std::size_t>(key[11]);
        }
    };

    static Key keyOf(const DosFields& basis, std::size_t prefix, std::size_t digits) {
        Key key;
        key.fill(' ');
        std::copy_n(basis.begin(), prefix, key.begin());
        std::copy_n(basis.begin() + nameWidth, extensionWidth, key.begin() + nameWidth - 1);
        key[11] = static_cast<char>('0' + digits);
        return key;
    }

    static DosFields withTail(const DosFields& basis, std::size_t prefix, int tail) {
        DosFields name = blankFields();
        std::copy_n(basis.begin(), prefix, name.begin());
        std::array<char, nameWidth> digits{};
        std::size_t count = 0;
        for (int rest = tail; rest > 0; rest /= 10) {
            digits[count++] = static_cast<char>('0' + rest % 10);
        }
        name[prefix] = '~';
        for (std::size_t i = 0; i < count; ++i) {
            name[prefix + 1 + i] = digits[count - 1 - i];
        }
        std::copy_n(basis.begin() + nameWidth, extensionWidth, name.begin() + nameWidth);
        return name;
    }

    const NamesInUse& inUse_;
    struct Counter {
        int nextTail = 0;
        std::size_t firstOpenDigits = 1;  // kept in the one-digit key's counter
    };
    std::unordered_map<Key, Counter, KeyHash> counters_;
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
    TailGenerator tails(inUse);
    for (std::size_t i = 0; i < count; ++i) {
        if (exact[i] == 0) {
            nameAt(i) = tails.next(nameAt(i));
        }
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
