// Opening host paths beneath a drive's root (its HostTree), so that a drive keeps to
// its tree whatever links lie in it: links are followed only while they lead to
// somewhere inside the tree. Host names only; dospath turns DOS paths into them.
#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fileopen {

// An open host file descriptor, closed when it goes.
class HostFd {
  public:
    HostFd() = default;
    explicit HostFd(int fd) : fd_(fd) {}
    HostFd(const HostFd&) = delete;
    HostFd& operator=(const HostFd&) = delete;
    HostFd(HostFd&& other) noexcept : fd_(other.release()) {}
    HostFd& operator=(HostFd&& other) noexcept;
    ~HostFd();

    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    int release();

  private:
    int fd_ = -1;
};

// What opening a path beneath a tree gave: the descriptor, or the errno of the
// failure (EXDEV when the path or a link on it leads out of the tree).
struct Opened {
    HostFd fd;
    int error = 0;
};

struct HostTree {
    std::string root;             // absolute host directory, as the drive table gives it
    bool followLinksOut = false;  // links are followed wherever they lead
};

// Opens `relative` (host names separated by "/", "" for the root itself) beneath
// the tree with open(2)'s flags; a link as the last component is followed too.
// With O_CREAT a missing last component is created in its directory.
Opened openBeneath(const HostTree& tree, std::string_view relative, int flags, mode_t mode = 0);

// The tree's root, opened once for many opens beneath it; nothing is opened (and
// nothing needed) when the tree follows links out.
Opened openRoot(const HostTree& tree);
// openBeneath from the root that openRoot gave; fails as opening the root did.
Opened openBeneath(const HostTree& tree, const Opened& root, std::string_view relative, int flags,
                   mode_t mode = 0);

// Where a link found at `relative` leads.
enum class LinkEnd { inside, outside, nowhere };
LinkEnd linkEnd(const HostTree& tree, std::string_view relative);

// The components of an absolute host path below the tree's root (as given, or as
// the host resolves it), "." dropped and ".." taken back; nothing when the path
// lies outside the tree.
std::optional<std::vector<std::string>> belowRoot(const HostTree& tree, std::string_view path);

// "relative" joined to a host name ("" stays the name alone).
std::string childOf(std::string_view relative, std::string_view name);

}  // namespace fileopen
