#include "platform/dos/givennames.h"

#include <algorithm>

namespace fileopen {

namespace {

// Each name is: the length it shares with the host name before it, the length of
// the rest and the rest (numbers in 7-bit groups, low first, the high bit set
// where another group follows); then which bytes of the DOS name differ from the
// one before it (bit k for byte k, in the same form) and those bytes.
void appendNumber(BigArray<char>& bytes, std::size_t number) {
    while (number >= 0x80) {
        bytes.pushBack(static_cast<char>((number & 0x7F) | 0x80));
        number >>= 7;
    }
    bytes.pushBack(static_cast<char>(number));
}

std::size_t readNumber(const BigArray<char>& bytes, std::size_t& offset) {
    std::size_t number = 0;
    for (unsigned shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(bytes[offset++]);
        number |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            return number;
        }
    }
}

}  // namespace

void GivenNames::Writer::append(std::string_view hostName, const DosFields& dos) {
    BigArray<char>& bytes = into_->bytes_;
    const auto [shared, unused] =
        std::mismatch(hostName.begin(), hostName.end(), lastHostName_.begin(), lastHostName_.end());
    const auto sharedLength = static_cast<std::size_t>(shared - hostName.begin());
    appendNumber(bytes, sharedLength);
    appendNumber(bytes, hostName.size() - sharedLength);
    bytes.append(hostName.data() + sharedLength, hostName.size() - sharedLength);
    std::size_t differing = 0;
    for (std::size_t k = 0; k < dos.size(); ++k) {
        differing |= dos[k] != lastDos_[k] ? std::size_t{1} << k : 0;
    }
    appendNumber(bytes, differing);
    for (std::size_t k = 0; k < dos.size(); ++k) {
        if (dos[k] != lastDos_[k]) {
            bytes.pushBack(dos[k]);
        }
    }
    lastHostName_.assign(hostName);
    lastDos_ = dos;
    ++into_->count_;
}

void GivenNames::Reader::next() {
    const BigArray<char>& bytes = names_->bytes_;
    at_ = offset_ < bytes.size();
    if (!at_) {
        return;
    }
    const std::size_t shared = readNumber(bytes, offset_);
    const std::size_t rest = readNumber(bytes, offset_);
    hostName_.resize(shared);
    hostName_.append(bytes.data() + offset_, rest);
    offset_ += rest;
    const std::size_t differing = readNumber(bytes, offset_);
    for (std::size_t k = 0; k < dos_.size(); ++k) {
        if ((differing & (std::size_t{1} << k)) != 0) {
            dos_[k] = bytes[offset_++];
        }
    }
}

}  // namespace fileopen
