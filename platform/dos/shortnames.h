// DOS 8.3 names for the entries of one host directory.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fileopen {

class WorkerPool;

// A DOS name as the directory entry holds it: 8 characters of name and 3 of
// extension, each padded with blanks ("README  TXT" for README.TXT). Short names
// hold no blank, so the fields tell the name; compared byte by byte they are in
// the order DIR /ON lists names in.
using DosFields = std::array<char, 11>;

// Eight bytes as one number whose order is theirs byte by byte, as unsigned bytes.
inline std::uint64_t bytesInOrder(const char* bytes) {
    std::uint64_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    if constexpr (std::endian::native == std::endian::little) {
        value = __builtin_bswap64(value);
    }
    return value;
}

// The same for the three bytes of an extension field.
inline std::uint32_t threeBytesInOrder(const char* bytes) {
    return std::uint32_t{static_cast<unsigned char>(bytes[0])} << 16 |
           std::uint32_t{static_cast<unsigned char>(bytes[1])} << 8 |
           std::uint32_t{static_cast<unsigned char>(bytes[2])};
}

// The order of DOS names as DIR /ON lists them: the fields byte by byte, as
// unsigned bytes (compared as two numbers, since sorts make many comparisons).
inline bool dosFieldsBefore(const DosFields& a, const DosFields& b) {
    const std::uint64_t nameA = bytesInOrder(a.data());
    const std::uint64_t nameB = bytesInOrder(b.data());
    if (nameA != nameB) {
        return nameA < nameB;
    }
    return threeBytesInOrder(a.data() + 8) < threeBytesInOrder(b.data() + 8);
}

DosFields dosFieldsOf(std::string_view dosName);
// NAME or NAME.EXT.
std::string dosNameOf(const DosFields& fields);

// Gives the entries of a directory their DOS names. The entries are given in byte
// order of their host names (hostNameAt(i) for entry i), and entry i's name goes to
// nameAt(i). `taken` are names the directory has given out before and that no
// entry may have now (a name once given stays with its entry); with none taken,
// the names are the ones a directory seen for the first time gets. A host name
// that already is a valid short name keeps it, the first in byte order where
// several would give the same one; every other name gets a basis name and the
// lowest free numeric tail "~n". Names are unique. O(N) but for the tails. The
// names are worked out side by side on the workers where they are given.
void assignShortNames(std::size_t count,
                      const std::function<std::string_view(std::size_t)>& hostNameAt,
                      const std::function<DosFields&(std::size_t)>& nameAt,
                      const std::vector<DosFields>& taken, WorkerPool* workers = nullptr);

// The same for host names in any order: result i is the DOS name (NAME or
// NAME.EXT, upper case, code page 437) of hostNames[i]. The names depend only on
// the set of host names, not on the order in which they are given.
std::vector<std::string> assignShortNames(const std::vector<std::string>& hostNames,
                                          const std::vector<std::string>& taken = {});

// True when the text is a valid DOS 8.3 name as a short name holds it: 1-8 name
// characters, optionally "." and 1-3 extension characters, all of them allowed in a
// short name, upper case, and not a device name.
bool isValidShortName(std::string_view name);

}  // namespace fileopen
