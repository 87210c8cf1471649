// Directory listings, one per host directory and tree it is seen through, so that
// a directory is read again only after it has changed and its entries keep the DOS
// names they were given for the machine's life. Listings are kept whole for the
// directories on screen and, of the others, the most recently used up to a bound;
// the others keep only the names they gave.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos/givennames.h"
#include "platform/dos/hostdirectory.h"
#include "platform/dos/openbeneath.h"
#include "platform/dos/parallel.h"

namespace fileopen {

// Listings by directory (device and inode) and by the tree they are seen through,
// since where a directory's links lead depends on the tree: a link may stay inside
// one drive and lead out of another. A listing is reused while the directory's
// modification time is unchanged; what its links are is told again at each use,
// since where a link leads changes without a change to its directory. A listing
// is trusted only when it was taken more than one step of the file system's
// timestamps after the directory's last change, since a change within that step
// could leave the time unchanged: file systems keep times to the nanosecond, to
// the second, or to two seconds (FAT), and none finer than the host clock's tick.
// The step of each file system is learnt from the times it shows, two seconds
// until one shows a fraction. When a directory has changed, the entries it still
// holds keep their names and new ones get names it never gave (stableNames).
//
// A listing stays whole while its directory is on screen (a drive's current
// directory, as keepWhole was last told, or the directory got last); of the
// others, the most recently got keep theirs up to `wholeBytes` in all. Beyond
// that a directory keeps only the names it gave (GivenNames, about half of a
// whole listing) and is read again at its next use.
class DirectoryCache {
  public:
    static constexpr std::size_t defaultWholeBytes = std::size_t{16} << 20;

    explicit DirectoryCache(std::size_t wholeBytes = defaultWholeBytes);
    // The listing of the directory at `relative` in the tree.
    DirectoryRead get(const HostTree& tree, std::string_view relative);
    // The directories on screen, at these places in these trees.
    void keepWhole(const std::vector<std::pair<HostTree, std::string>>& places);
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
        std::shared_ptr<HostDirectory> directory;  // nullptr once let go
        // The names it gave that `directory` does not hold: of entries that are
        // gone, and all of them once the listing is let go.
        GivenNames departed;
        timespec modified{};
        bool trusted = false;
        std::uint64_t used = 0;  // the get that got it last
        std::string relative;    // where in the tree that get found it
    };
    struct Directory {
        std::map<TreeKey, Slot> slots;
        std::vector<std::string> leftOut;  // left out of every tree's listing
    };
    DirectoryRead refresh(const HostTree& tree, std::string_view relative, int directoryFd,
                          const Directory& directory, const TreeKey& key, Slot& slot,
                          const timespec& modified);
    // Every tree's listing of the directory is read again at its next use.
    static void distrust(Directory& directory);
    // The timestamp step in nanoseconds of the file system on `device`, after it
    // showed this time.
    std::int64_t timestampStep(dev_t device, const timespec& shown);
    // The slot was got now, from `relative`: it is the most recently used.
    void markUsed(const TreeKey& key, Slot& slot, std::string_view relative);
    // The slot holds this listing now (nullptr: none) in place of the one it held.
    void replaceListing(const TreeKey& key, Slot& slot, std::shared_ptr<HostDirectory> directory);
    bool onScreen(const TreeKey& key, const Slot& slot) const;
    // Lets go of the least recently used whole listings of directories not on
    // screen beyond wholeBytes_ of them.
    void bound();

    std::map<Identity, Directory> directories_;
    std::size_t wholeBytes_;
    std::vector<std::pair<TreeKey, std::string>> onScreen_;
    std::uint64_t uses_ = 0;
    // The slots that hold listings, by their last use.
    std::map<std::uint64_t, std::pair<const TreeKey*, Slot*>> wholeByUse_;
    std::size_t wholeTotal_ = 0;  // bytes of their listings
    std::map<dev_t, std::int64_t> timestampSteps_;
    std::int64_t clockTick_ = 0;  // nanoseconds
    WorkerPool workers_;
};

}  // namespace fileopen
