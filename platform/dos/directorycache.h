// Directory listings kept for the machine's life, one per host directory, so that
// a directory is read again only after it has changed and its entries keep the
// DOS names they were given.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos/hostdirectory.h"
#include "platform/dos/openbeneath.h"
#include "platform/dos/parallel.h"

namespace fileopen {

// Listings by directory (device and inode), reused while the directory's
// modification time is unchanged. A listing taken in the same clock tick as the
// directory's last change is not trusted, since a change right after it could
// leave the time unchanged. When a directory has changed, the entries it still
// holds keep their names and new ones get names it never gave (stableNames).
class DirectoryCache {
  public:
    // The listing of the directory at `relative` in the tree.
    DirectoryRead get(const HostTree& tree, std::string_view relative);
    // The directory this process has just changed is read again at its next use.
    void forget(const HostTree& tree, std::string_view relative);
    // An entry that no listing of its directory shows, whatever it holds later.
    void leaveOut(const HostTree& tree, std::string_view relative, const std::string& hostName);
    // The threads that read and name listings side by side.
    WorkerPool& workers() { return workers_; }

  private:
    using Identity = std::pair<dev_t, ino_t>;
    struct Slot {
        std::shared_ptr<HostDirectory> directory;
        HostDirectory departed;  // names of entries that are gone, by host name
        timespec modified{};
        bool trusted = false;
        std::vector<std::string> leftOut;
    };
    DirectoryRead refresh(const HostTree& tree, std::string_view relative, int directoryFd,
                          Slot& slot, const timespec& modified);

    std::map<Identity, Slot> slots_;
    WorkerPool workers_;
};

}  // namespace fileopen
