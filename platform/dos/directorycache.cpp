/*
 * Keeps directory listings in memory between uses and decides when one may be served again without
 * reading the directory. Directories are found by device and inode, and under each there is a slot
 * for every tree key it was listed with. A request opens the directory, compares its modification
 * time with the slot's, and either returns the kept listing or reads a new one, names it with the
 * help of the old one and stores it. Afterwards the least recently used listings are dropped if
 * the total exceeds the limit, though the names they gave are kept.
 */
#include "platform/dos/directorycache.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/dos/hosterrors.h"
#include "platform/dos/stablenames.h"

namespace fileopen {

namespace {

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

constexpr std::int64_t nanosecondsPerSecond = 1000000000;

// What a file system that shows no fraction of a second may keep: FAT's two seconds.
constexpr std::int64_t unknownStep = 2 * nanosecondsPerSecond;

std::int64_t nanosecondsFrom(const timespec& earlier, const timespec& later) {
    return (static_cast<std::int64_t>(later.tv_sec) - earlier.tv_sec) * nanosecondsPerSecond +
           (later.tv_nsec - earlier.tv_nsec);
}

// The coarsest step that a fraction of a second a file system showed can be made
// of: the largest power of ten that divides it (file systems keep 1 ns, 100 ns or
// 10 ms steps).
std::int64_t stepShownBy(long nanoseconds) {
    // The argument must not be 0, which would divide for ever; timestampStep asks only about a
    // fraction other than 0. 120000000 gives 10000000 (10 ms), 123456700 gives 100.
    std::int64_t step = 1;
    while (nanoseconds % 10 == 0) {
        nanoseconds /= 10;
        step *= 10;
    }
    return step;
}

// The memory a whole listing holds, in pages, at least one.
std::size_t bytesOf(const HostDirectory& directory) {
    // replaceListing adds this figure to wholeTotal_ and later subtracts it, and bound weighs
    // listings by it, so all of them must measure alike.
    constexpr std::size_t page = 4096;
    const auto pages = [](std::size_t bytes) { return (bytes + page - 1) / page * page; };
    return std::max(page, pages(directory.names.size()) +
                              pages(directory.entries.size() * sizeof(HostEntry)) +
                              pages(directory.byDosName.size() * sizeof(std::uint32_t)) +
                              directory.links.size() * sizeof(std::uint32_t));
}

// status is filled in only when error is 0.
struct OpenDirectory {
    int error = 0;  // DOS code
    HostFd fd;
    struct stat status {};
};

OpenDirectory openDirectory(const HostTree& tree, std::string_view relative, int flags) {
    Opened opened = openBeneath(tree, relative, flags | O_DIRECTORY);
    if (opened.error != 0) {
        return {dosCodeForDirectory(opened.error), {}, {}};
    }
    OpenDirectory directory{0, std::move(opened.fd), {}};
    // The status comes from the open descriptor, not from the path again, so it describes the same
    // directory that is then read.
    if (fstat(directory.fd.get(), &directory.status) != 0) {
        directory.error = dosCodeForDirectory(errno);
    }
    return directory;
}

}  // namespace

DirectoryCache::DirectoryCache(std::size_t wholeBytes) : wholeBytes_(wholeBytes) {
    timespec tick{};
    clock_getres(CLOCK_REALTIME_COARSE, &tick);
    // The difference from a zero time is the resolution itself in nanoseconds: a 4 ms tick gives
    // 4000000.
    clockTick_ = nanosecondsFrom({}, tick);
}

std::int64_t DirectoryCache::timestampStep(dev_t device, const timespec& shown) {
    // A device starts at the cautious two seconds, and its step can only shrink as finer times are
    // seen.
    std::int64_t& step = timestampSteps_.try_emplace(device, unknownStep).first->second;
    if (shown.tv_nsec != 0) {
        // Stamps cannot be finer than the clock they are taken from: with a 4 ms tick, a fraction
        // of 123456789 shows a 1 ns step but counts as 4000000.
        step = std::min(step, std::max(clockTick_, stepShownBy(shown.tv_nsec)));
    }
    return step;
}

DirectoryRead DirectoryCache::get(const HostTree& tree, std::string_view relative) {
    // The time of the listing, taken before the directory's time and entries are
    // read: the clock that file systems stamp changes with.
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    const OpenDirectory directory = openDirectory(tree, relative, O_RDONLY);
    if (directory.error != 0) {
        return {directory.error, nullptr, {}};
    }
    Directory& cached = directories_[{directory.status.st_dev, directory.status.st_ino}];
    auto& [key, slot] = *cached.slots.try_emplace({tree.root, tree.followLinksOut}).first;
    // Comes before any reading, so that this slot has the latest use number and bound, at the end,
    // does not drop the listing just asked for.
    markUsed(key, slot, relative);
    // The same time alone is not enough: an untrusted slot may have missed a change that left the
    // time as it was.
    if (slot.directory && slot.trusted && sameTime(slot.modified, directory.status.st_mtim)) {
        tellLinksAgain(tree, relative, directory.fd.get(), *slot.directory, &workers_);
        return {0, slot.directory, {}};
    }
    const timespec& modified = directory.status.st_mtim;
    const std::int64_t step = timestampStep(directory.status.st_dev, modified);
    DirectoryRead read = refresh(tree, relative, directory.fd.get(), cached, key, slot, modified);
    // A change later in the same step would leave the same time, so the listing is trusted only if
    // the directory was last modified more than a step before the reading. With a 4 ms step, a
    // change 3 ms ago means the next request reads again; so does a time in the future, whose
    // difference is negative.
    slot.trusted = read.error == 0 && nanosecondsFrom(modified, now) > step;
    bound();
    return read;
}

DirectoryRead DirectoryCache::refresh(const HostTree& tree, std::string_view relative,
                                      int directoryFd, const Directory& directory,
                                      const TreeKey& key, Slot& slot, const timespec& modified) {
    DirectoryRead read = readEntries(tree, relative, directoryFd, directory.leftOut, &workers_);
    if (read.error != 0) {
        return read;
    }
    // Needs the previous listing and the departed names, so it must run before replaceListing lets
    // the old listing go.
    GivenNames departed =
        nameStably(*read.directory, slot.directory.get(), slot.departed, &workers_);
    // Follows the naming, since the index is ordered by the names given there.
    indexByDosName(*read.directory, &workers_);
    replaceListing(key, slot, std::move(read.directory));
    slot.departed = std::move(departed);
    // This time was taken before the entries were read, so a change during the reading shows as a
    // different time at the next request.
    slot.modified = modified;
    return {0, slot.directory, std::move(read.statusNow)};
}

void DirectoryCache::keepWhole(const std::vector<std::pair<HostTree, std::string>>& places) {
    onScreen_.clear();
    for (const auto& [tree, relative] : places) {
        onScreen_.emplace_back(TreeKey{tree.root, tree.followLinksOut}, relative);
    }
    // Places no longer in the list lose their exemption at once.
    bound();
}

void DirectoryCache::markUsed(const TreeKey& key, Slot& slot, std::string_view relative) {
    if (slot.directory) {
        // wholeByUse_ is keyed by the use number, so the entry has to go under the old number
        // before a new one is given.
        wholeByUse_.erase(slot.used);
    }
    slot.used = ++uses_;
    if (slot.relative != relative) {
        slot.relative.assign(relative);
    }
    if (slot.directory) {
        wholeByUse_.emplace(slot.used, std::make_pair(&key, &slot));
    }
}

void DirectoryCache::replaceListing(const TreeKey& key, Slot& slot,
                                    std::shared_ptr<HostDirectory> directory) {
    if (slot.directory) {
        // Total and use order cover only slots that hold a listing; a null directory just takes
        // the old one out of both. Whoever still shares the old listing keeps it alive.
        wholeTotal_ -= bytesOf(*slot.directory);
        wholeByUse_.erase(slot.used);
    }
    slot.directory = std::move(directory);
    if (slot.directory) {
        wholeTotal_ += bytesOf(*slot.directory);
        wholeByUse_.emplace(slot.used, std::make_pair(&key, &slot));
    }
}

bool DirectoryCache::onScreen(const TreeKey& key, const Slot& slot) const {
    // The slot used last counts as on screen even when keepWhole did not name it.
    return slot.used == uses_ ||
           std::any_of(onScreen_.begin(), onScreen_.end(), [&](const auto& place) {
               return place.first == key && place.second == slot.relative;
           });
}

void DirectoryCache::bound() {
    if (wholeTotal_ <= wholeBytes_) {
        return;
    }
    // From the most recently used: those that fit stay whole.
    std::vector<std::pair<const TreeKey*, Slot*>> letGo;
    // Counts only listings that are not on screen, which stay whatever their size. With room for
    // 100 pages and listings of 60, 50 and 30 from newest to oldest, 60 stays, 50 goes and 30
    // still fits.
    std::size_t kept = 0;
    for (auto it = wholeByUse_.rbegin(); it != wholeByUse_.rend(); ++it) {
        const auto [key, slot] = it->second;
        if (onScreen(*key, *slot)) {
            continue;
        }
        const std::size_t bytes = bytesOf(*slot->directory);
        if (kept + bytes <= wholeBytes_) {
            kept += bytes;
        } else {
            // Gathered first and dropped after the loop, because replaceListing erases from the
            // map being walked.
            letGo.emplace_back(key, slot);
        }
    }
    for (const auto& [key, slot] : letGo) {
        // Must precede the drop: the names are taken from the listing, and the next refresh hands
        // them to nameStably in its place.
        slot->departed = allGivenNames(*slot->directory, slot->departed);
        replaceListing(*key, *slot, nullptr);
    }
}

void DirectoryCache::forget(const HostTree& tree, std::string_view relative) {
    const OpenDirectory directory = openDirectory(tree, relative, O_PATH);
    if (directory.error != 0) {
        return;
    }
    // Looks up without inserting, as a directory never listed has nothing to distrust.
    auto found = directories_.find({directory.status.st_dev, directory.status.st_ino});
    if (found != directories_.end()) {
        distrust(found->second);
    }
}

void DirectoryCache::distrust(Directory& directory) {
    for (auto& [tree, slot] : directory.slots) {
        // The listing itself stays, so the next refresh can still take over its names.
        slot.trusted = false;
    }
}

void DirectoryCache::leaveOut(const HostTree& tree, std::string_view relative,
                              const std::string& hostName) {
    const OpenDirectory directory = openDirectory(tree, relative, O_PATH);
    if (directory.error != 0) {
        return;
    }
    // Creates the record if needed, so that the name is left out even when the directory is first
    // listed later.
    Directory& cached = directories_[{directory.status.st_dev, directory.status.st_ino}];
    cached.leftOut.push_back(hostName);
    distrust(cached);
}

}  // namespace fileopen
