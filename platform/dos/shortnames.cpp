// Short (8.3) names for host directory entries, generated as file systems with long
// names make their short aliases: a name that already is a valid short name keeps
// it, every other name gets a basis name and the lowest free numeric tail "~n".
#include "platform/dos/shortnames.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/dos/hosttext.h"
#include "platform/dos/shortnamebytes.h"

namespace fileopen {
namespace {

constexpr std::array<std::string_view, 12> deviceNames = {
    "CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "LPT4"};

constexpr std::size_t nameWidth = 8;
constexpr std::size_t extensionWidth = 3;

bool isDeviceName(std::string_view name) {
    return std::find(deviceNames.begin(), deviceNames.end(), name) != deviceNames.end();
}

// The basis of a name that needs a numeric tail: blanks and leading dots removed,
// inner dots removed, up to 8 name and 3 extension characters.
struct Basis {
    std::string name;
    std::string extension;
};

Basis basisOf(const std::string& dosText) {
    std::string text;
    for (const char ch : dosText) {
        if (!isDosBlank(static_cast<unsigned char>(ch)) && (ch != '.' || !text.empty())) {
            text += ch;
        }
    }
    Basis basis;
    const std::size_t lastDot = text.rfind('.');
    const std::string_view namePart = std::string_view(text).substr(0, lastDot);
    for (const char ch : namePart) {
        if (ch != '.' && basis.name.size() < nameWidth) {
            basis.name += ch;
        }
    }
    if (lastDot != std::string::npos) {
        basis.extension = text.substr(lastDot + 1, extensionWidth);
    }
    if (basis.name.empty()) {
        basis.name = "_";
    }
    return basis;
}

// Hands out the lowest free numeric tail. Tails of k digits keep the first 7-k
// characters of the basis, so all bases sharing those characters (and the
// extension) share one counter, which only moves forward past names already taken.
// A tail name can only meet a name kept as it was: two tail names are never equal,
// since a tail name tells its prefix, digit count, tail and extension.
class TailGenerator {
  public:
    explicit TailGenerator(const std::unordered_set<std::string_view>& kept) : kept_(kept) {}

    std::string next(const Basis& basis) {
        int first = 1;
        for (std::size_t digits = 1; digits < nameWidth; ++digits) {
            const int last = first * 10 - 1;
            const std::string prefix = basis.name.substr(0, nameWidth - 1 - digits);
            const std::string key =
                prefix + '\0' + basis.extension + '\0' + static_cast<char>('0' + digits);
            int& tail = nextTail_.try_emplace(key, first).first->second;
            for (; tail <= last; ++tail) {
                std::string candidate = prefix + '~' + std::to_string(tail);
                if (!basis.extension.empty()) {
                    candidate += '.' + basis.extension;
                }
                if (kept_.count(candidate) == 0) {
                    ++tail;
                    return candidate;
                }
            }
            first *= 10;
        }
        throw std::length_error("no numeric tail is left for the short name of " + basis.name);
    }

  private:
    const std::unordered_set<std::string_view>& kept_;
    std::unordered_map<std::string, int> nextTail_;
};

}  // namespace

bool isValidShortName(const std::string& name) {
    const std::size_t dot = name.find('.');
    const std::string_view base = std::string_view(name).substr(0, dot);
    const std::string_view extension =
        dot == std::string::npos ? std::string_view() : std::string_view(name).substr(dot + 1);
    if (base.empty() || base.size() > nameWidth || extension.size() > extensionWidth ||
        (dot != std::string::npos && extension.empty())) {
        return false;
    }
    const auto allowed = [](char c) { return isShortNameByte(static_cast<unsigned char>(c)); };
    return std::all_of(base.begin(), base.end(), allowed) &&
           std::all_of(extension.begin(), extension.end(), allowed) && !isDeviceName(base);
}

std::vector<std::string> assignShortNames(const std::vector<std::string>& hostNames,
                                          const std::vector<std::string>& taken) {
    std::vector<std::size_t> order(hostNames.size());
    std::iota(order.begin(), order.end(), 0);
    if (!std::is_sorted(hostNames.begin(), hostNames.end())) {
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return hostNames[a] < hostNames[b]; });
    }
    const std::vector<DosText> dosTexts = dosTextsOf(hostNames);

    // Names that are valid short names keep them, the first in byte order of the
    // host names where several would give the same one.
    std::vector<std::string> names(hostNames.size());
    std::unordered_set<std::string_view> kept(taken.begin(), taken.end());
    kept.reserve(hostNames.size() + taken.size());
    for (const std::size_t i : order) {
        const DosText& dos = dosTexts[i];
        if (dos.exact && isValidShortName(dos.text) && kept.count(dos.text) == 0) {
            names[i] = dos.text;
            kept.insert(names[i]);
        }
    }
    TailGenerator tails(kept);
    for (const std::size_t i : order) {
        if (names[i].empty()) {
            names[i] = tails.next(basisOf(dosTexts[i].text));
        }
    }
    return names;
}

}  // namespace fileopen
