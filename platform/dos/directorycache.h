// Directory listings kept for the machine's life, one per host directory and tree
// it is seen through, so that a directory is read again only after it has changed
// and its entries keep the DOS names they were given.
#pragma once

#include <sys/types.h>

#include <cstdint>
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

// Listings by directory (device and inode) and by the tree they are seen through,
// since where a directory's links lead depends on the tree: a link may stay inside
// one drive and lead out of another. A listing is reused while the directory's
// modification time is unchanged. A listing is trusted only when it was taken more
// than one step of the file system's timestamps after the directory's last change,
// since a change within that step could leave the time unchanged: file systems
// keep times to the nanosecond, to the second, or to two seconds (FAT), and none
// finer than the host clock's tick. The step of each file system is learnt from
// the times it shows, two seconds until one shows a fraction. When a directory
// has changed, the entries it still holds keep their names and new ones get names
// it never gave (stableNames).
class DirectoryCache {
  public:
    DirectoryCache();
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
    using TreeKey = std::pair<std::string, bool>;  // the root, and whether links lead out
    // The directory as one tree shows it.
    struct Slot {
        std::shared_ptr<HostDirectory> directory;
        HostDirectory departed;  // names of entries that are gone, by host name
        timespec modified{};
        bool trusted = false;
    };
    struct Directory {
        std::map<TreeKey, Slot> slots;
        std::vector<std::string> leftOut;  // left out of every tree's listing
    };
    DirectoryRead refresh(const HostTree& tree, std::string_view relative, int directoryFd,
                          const Directory& directory, Slot& slot, const timespec& modified);
    // Every tree's listing of the directory is read again at its next use.
    static void distrust(Directory& directory);
    // The timestamp step in nanoseconds of the file system on `device`, after it
    // showed this time.
    std::int64_t timestampStep(dev_t device, const timespec& shown);

    std::map<Identity, Directory> directories_;
    std::map<dev_t, std::int64_t> timestampSteps_;
    std::int64_t clockTick_ = 0;  // nanoseconds
    WorkerPool workers_;
};

}  // namespace fileopen
