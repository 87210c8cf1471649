// A file system that keeps whole-second timestamps, as FAT, HFS+ and many network
// and FUSE mounts do: an ext4 image with 128-byte inodes, made in a temporary
// directory and mounted there on a loop device for one test, then unmounted and
// removed with the directory on every way out of the test. Mounting needs root and
// a loop device.
#pragma once

#include <filesystem>
#include <string>

#include "support/fixturetree.h"

namespace fileopen::test {

class WholeSecondFileSystem {
  public:
    WholeSecondFileSystem();
    WholeSecondFileSystem(const WholeSecondFileSystem&) = delete;
    WholeSecondFileSystem& operator=(const WholeSecondFileSystem&) = delete;
    ~WholeSecondFileSystem();

    // Why it could not be mounted; "" when it is mounted.
    const std::string& failure() const { return failure_; }
    // A path on the mounted file system (its root holds nothing else).
    std::filesystem::path path(const std::string& relative) const { return mountPoint_ / relative; }

  private:
    FixtureTree directory_;  // the image and the mount point
    std::filesystem::path mountPoint_;
    std::string failure_;
    bool mounted_ = false;
};

// True where a test that needs such a file system may not skip for want of one: in
// CI (the variable CI set, as .ci/run and CI services set it), which runs as root.
bool wholeSecondFileSystemRequired();

}  // namespace fileopen::test
