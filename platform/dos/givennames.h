// The DOS names a directory has given, by host name, kept compactly: all that
// stable names need of a directory whose listing is not kept whole, and the names
// of entries that have left one. In host-name byte order, each host name stored as
// the bytes that follow what it shares with the one before it, and each DOS name
// as the bytes that differ from the one before it: about 33 bytes an entry for the
// names of a home directory, against about 64 for a whole listing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/bigarray.h"
#include "platform/dos/shortnames.h"

namespace fileopen {

class GivenNames {
  public:
    // Fills an empty GivenNames with names in ascending byte order of the host
    // names; what the block holds beyond them is given back when it goes.
    class Writer {
      public:
        explicit Writer(GivenNames& into) : into_(&into) {}
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;
        ~Writer() { into_->bytes_.shrinkToFit(); }
        void append(std::string_view hostName, const DosFields& dos);

      private:
        GivenNames* into_;
        std::string lastHostName_;
        DosFields lastDos_{};
    };

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    std::size_t bytes() const { return bytes_.size(); }

    // Walks the names in host-name order: at() is false past the last one.
    class Reader {
      public:
        explicit Reader(const GivenNames& names) : names_(&names) { next(); }
        bool at() const { return at_; }
        std::string_view hostName() const { return hostName_; }
        const DosFields& dos() const { return dos_; }
        void next();

      private:
        const GivenNames* names_;
        std::size_t offset_ = 0;
        bool at_ = false;
        std::string hostName_;
        DosFields dos_{};
    };

  private:
    BigArray<char> bytes_;
    std::size_t count_ = 0;
};

}  // namespace fileopen
