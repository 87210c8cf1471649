// The DOS path resolver: each line of the input is a path given to Change
// Directory and to hostPathOf on a machine over the fuzz tree. A host path it
// gives lies inside a mapped drive, holds no "." or ".." component and no NUL
// byte, and its parent directory exists; the current directory always resolves
// to a directory inside its drive.
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzztree.h"
#include "platform/dos/dosservices.h"
#include "platform/errortrap.h"

namespace fileopen::fuzz {
namespace {

bool isDirectory(const std::string& hostPath) {
    struct stat status {};
    return stat(hostPath.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The part of a host path below one of the roots, or nothing when it lies in none.
std::optional<std::string_view> belowRoot(const FuzzTree& tree, std::string_view hostPath) {
    for (const std::string& root : tree.driveRoots()) {
        if (hostPath == root) {
            return std::string_view();
        }
        if (hostPath.size() > root.size() + 1 && hostPath.substr(0, root.size()) == root &&
            hostPath[root.size()] == '/') {
            return hostPath.substr(root.size() + 1);
        }
    }
    return std::nullopt;
}

bool hasOnlyPlainComponents(std::string_view rest) {
    while (!rest.empty()) {
        const std::size_t end = rest.find('/');
        const std::string_view component = rest.substr(0, end);
        if (component.empty() || component == "." || component == "..") {
            return false;
        }
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    return true;
}

void checkHostPath(const FuzzTree& tree, const std::string& hostPath) {
    if (hostPath.find('\0') != std::string::npos) {
        finding("a host path holds a NUL byte");
    }
    const auto rest = belowRoot(tree, hostPath);
    if (!rest) {
        finding("a host path lies outside the mapped drives");
    }
    if (!hasOnlyPlainComponents(*rest)) {
        finding("a host path holds an empty, \".\" or \"..\" component");
    }
    const std::size_t cut = hostPath.rfind('/');
    if (!rest->empty() && !isDirectory(hostPath.substr(0, cut))) {
        finding("the parent of a host path is not a directory");
    }
}

}  // namespace
}  // namespace fileopen::fuzz

// NOLINTNEXTLINE(readability-identifier-naming): the name libFuzzer calls
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace fileopen;
    using namespace fileopen::fuzz;
    FuzzTree& tree = fuzzTree();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    DosServices dos(tree.drives(), {}, tree.hostPath("c"));
    dos.errorTrap.on = true;
    for (const std::string_view line : inputLines(input, 8)) {
        try {
            dos.changeDirectory(line);
        } catch (const FatalError&) {
            finding("changeDirectory ended the program");
        }
        if (const auto hostPath = dos.hostPathOf(line)) {
            checkHostPath(tree, *hostPath);
        }
        const auto here = dos.hostPathOf(".");
        if (!here) {
            finding("the current directory has no host path");
        }
        checkHostPath(tree, *here);
        if (!isDirectory(*here)) {
            finding("the current directory is not a directory");
        }
    }
    if (!tree.nothingOutside()) {
        finding("a file appeared outside the mapped drives");
    }
    return 0;
}
