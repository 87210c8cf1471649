#include "platform/dos/openbeneath.h"

#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace fileopen {

namespace {

// As many links as the host itself follows in one path.
constexpr int mostLinks = 40;

std::vector<std::string> componentsOf(std::string_view path) {
    std::vector<std::string> components;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        if (end > start) {
            components.emplace_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return components;
}

// An absolute path with "." dropped and ".." taken back, as components.
std::vector<std::string> lexicalComponents(std::string_view path) {
    std::vector<std::string> components;
    for (std::string& component : componentsOf(path)) {
        if (component == "..") {
            if (!components.empty()) {
                components.pop_back();
            }
        } else if (component != ".") {
            components.push_back(std::move(component));
        }
    }
    return components;
}

std::optional<std::string> realPathOf(const std::string& path) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) {
        return std::nullopt;
    }
    return std::string(resolved);
}

// A path's components as written, "." dropped and ".." kept.
std::vector<std::string> writtenComponents(std::string_view path) {
    std::vector<std::string> components = componentsOf(path);
    components.erase(std::remove(components.begin(), components.end(), "."), components.end());
    return components;
}

// The components of `path` (taken apart by `split`) that follow the tree's root, as
// given or as the host resolves it (taken apart alike); nothing when neither
// begins the path.
std::optional<std::vector<std::string>> afterRoot(
    const HostTree& tree, std::string_view path,
    std::vector<std::string> (*split)(std::string_view)) {
    const std::vector<std::string> components = split(path);
    std::vector<std::vector<std::string>> roots{split(tree.root)};
    if (const std::optional<std::string> real = realPathOf(tree.root)) {
        roots.push_back(split(*real));
    }
    // The longest root that holds the path leaves the fewest components below it.
    const std::vector<std::string>* holder = nullptr;
    for (const std::vector<std::string>& root : roots) {
        if (root.size() <= components.size() &&
            std::equal(root.begin(), root.end(), components.begin()) &&
            (holder == nullptr || root.size() > holder->size())) {
            holder = &root;
        }
    }
    if (holder == nullptr) {
        return std::nullopt;
    }
    return std::vector<std::string>(
        components.begin() + static_cast<std::ptrdiff_t>(holder->size()), components.end());
}

}  // namespace

std::optional<std::vector<std::string>> belowRoot(const HostTree& tree, std::string_view path) {
    return afterRoot(tree, path, lexicalComponents);
}

namespace {

std::optional<std::string> linkText(int directoryFd, const std::string& name) {
    std::string text(PATH_MAX, '\0');
    const ssize_t length = readlinkat(directoryFd, name.c_str(), text.data(), text.size());
    if (length < 0) {
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(length));
    return text;
}

Opened failed(int error) {
    return {HostFd(), error};
}

Opened opened(int fd) {
    return fd >= 0 ? Opened{HostFd(fd), 0} : failed(errno);
}

// The kernel's own resolution beneath a directory, where it has one. It refuses
// absolute links even when they lead inside the tree, and a ".." while a directory
// is renamed anywhere on the host (EAGAIN); those take the walk below.
Opened openWithKernel(int rootFd, std::string_view relative, int flags, mode_t mode) {
#ifdef SYS_openat2
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags);
    how.mode = (flags & O_CREAT) != 0 ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const std::string path = relative.empty() ? std::string(".") : std::string(relative);
    const long fd = syscall(SYS_openat2, rootFd, path.c_str(), &how, sizeof how);
    return fd >= 0 ? Opened{HostFd(static_cast<int>(fd)), 0} : failed(errno);
#else
    (void)rootFd, (void)relative, (void)flags, (void)mode;
    return failed(ENOSYS);
#endif
}

// The walk that checks each link: component by component from the root, never
// following a link by the host's own resolution, a link's target put in place of
// the link, ".." never above the root.
class BeneathWalk {
  public:
    BeneathWalk(const HostTree& tree, int rootFd) : tree_(tree) { directories_.push_back(rootFd); }
    BeneathWalk(const BeneathWalk&) = delete;
    BeneathWalk& operator=(const BeneathWalk&) = delete;
    ~BeneathWalk() { closeTo(1); }

    Opened open(std::string_view relative, int flags, mode_t mode) {
        for (std::string& component : componentsOf(relative)) {
            pending_.push_back(std::move(component));
        }
        while (!pending_.empty()) {
            std::string component = std::move(pending_.front());
            pending_.pop_front();
            if (component == ".") {
                continue;
            }
            if (component == "..") {
                if (directories_.size() == 1) {
                    return failed(EXDEV);
                }
                closeTo(directories_.size() - 1);
                continue;
            }
            if (const int error = step(component, flags); error != 0) {
                return failed(error);
            }
            if (final_) {
                return opened(
                    openat(current(), component.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode));
            }
        }
        return opened(openat(current(), ".", flags | O_CLOEXEC, mode));
    }

  private:
    int current() const { return directories_.back(); }

    void closeTo(std::size_t size) {
        while (directories_.size() > size) {
            close(directories_.back());
            directories_.pop_back();
        }
    }

    // Moves past one component: into a directory, or a link replaced by its
    // target; sets final_ when the component is the last one to open.
    int step(const std::string& component, int flags) {
        struct stat status {};
        if (fstatat(current(), component.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            const int error = errno;
            final_ = pending_.empty() && error == ENOENT && (flags & O_CREAT) != 0;
            return final_ ? 0 : error;
        }
        if (S_ISLNK(status.st_mode)) {
            return followLink(component);
        }
        if (pending_.empty()) {
            final_ = true;
            return 0;
        }
        const int fd =
            openat(current(), component.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            return errno;
        }
        directories_.push_back(fd);
        return 0;
    }

    int followLink(const std::string& name) {
        if (++links_ > mostLinks) {
            return ELOOP;
        }
        const std::optional<std::string> target = linkText(current(), name);
        if (!target) {
            return errno;
        }
        std::vector<std::string> components;
        if (!target->empty() && target->front() == '/') {
            // ".." in the target is left for the walk, which takes it back from where
            // the part before it leads, as the host does.
            std::optional<std::vector<std::string>> below =
                afterRoot(tree_, *target, writtenComponents);
            if (!below) {
                return EXDEV;
            }
            closeTo(1);
            components = std::move(*below);
        } else {
            components = componentsOf(*target);
        }
        pending_.insert(pending_.begin(), components.begin(), components.end());
        return 0;
    }

    const HostTree& tree_;
    std::vector<int> directories_;  // [0] is the root, owned by the caller
    std::deque<std::string> pending_;
    int links_ = 0;
    bool final_ = false;
};

}  // namespace

HostFd& HostFd::operator=(HostFd&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            close(fd_);
        }
        fd_ = other.release();
    }
    return *this;
}

HostFd::~HostFd() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

int HostFd::release() {
    return std::exchange(fd_, -1);
}

std::string childOf(std::string_view relative, std::string_view name) {
    std::string child(relative);
    if (!child.empty()) {
        child += '/';
    }
    child += name;
    return child;
}

Opened openBeneath(const HostTree& tree, std::string_view relative, int flags, mode_t mode) {
    return openBeneath(tree, openRoot(tree), relative, flags, mode);
}

Opened openRoot(const HostTree& tree) {
    if (tree.followLinksOut) {
        return {};
    }
    return opened(::open(tree.root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

Opened openBeneath(const HostTree& tree, const Opened& root, std::string_view relative, int flags,
                   mode_t mode) {
    if (tree.followLinksOut) {
        const std::string path = relative.empty() ? tree.root : childOf(tree.root, relative);
        return opened(::open(path.c_str(), flags | O_CLOEXEC, mode));
    }
    if (root.error != 0) {
        return failed(root.error);
    }
    Opened byKernel = openWithKernel(root.fd.get(), relative, flags | O_CLOEXEC, mode);
    if (byKernel.error != EXDEV && byKernel.error != ENOSYS && byKernel.error != EAGAIN) {
        return byKernel;
    }
    BeneathWalk walk(tree, root.fd.get());
    return walk.open(relative, flags, mode);
}

LinkEnd linkEnd(const HostTree& tree, std::string_view relative) {
    const Opened target = openBeneath(tree, relative, O_PATH);
    if (target.error == 0) {
        return LinkEnd::inside;
    }
    return target.error == EXDEV ? LinkEnd::outside : LinkEnd::nowhere;
}

}  // namespace fileopen
