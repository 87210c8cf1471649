// Directory listings kept by host path, so that a directory is read again only
// after it has changed.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/dos/hostdirectory.h"

namespace fileopen {

// Directory listings by host path, reused while the directory's identity and
// modification time are unchanged. A listing taken in the same clock tick as the
// directory's last change is not trusted, since a change right after it could
// leave the time unchanged.
class DirectoryCache {
  public:
    DirectoryRead get(const std::string& hostPath);
    // Drops the listing of a directory this process has just changed.
    void forget(const std::string& hostPath);

  private:
    struct Slot {
        std::shared_ptr<HostDirectory> directory;
        dev_t device = 0;
        ino_t inode = 0;
        timespec modified{};
        bool trusted = false;
        std::uint64_t lastUse = 0;
    };
    void evictOldest();

    std::unordered_map<std::string, Slot> slots_;
    std::uint64_t useCounter_ = 0;
};

}  // namespace fileopen
