// File systems a test needs and the machine may not have at hand, each an ext4
// image made in a temporary directory and mounted there on a loop device for one
// test, then unmounted and removed with the directory on every way out of the
// test: one that keeps whole-second timestamps, as FAT, HFS+ and many network and
// FUSE mounts do (128-byte inodes), and one whose directories give no entry types
// (DT_UNKNOWN), as some network and FUSE mounts do (no filetype feature), so that
// a program must ask each entry what it is. Mounting needs root and a loop device.
#pragma once

#include <filesystem>
#include <string>

#include "support/fixturetree.h"

namespace fileopen::test {

enum class ImageKind { wholeSeconds, noEntryTypes };

class ImageFileSystem {
  public:
    explicit ImageFileSystem(ImageKind kind);
    ImageFileSystem(const ImageFileSystem&) = delete;
    ImageFileSystem& operator=(const ImageFileSystem&) = delete;
    ~ImageFileSystem();

    // Why it could not be mounted; "" when it is mounted.
    const std::string& failure() const { return failure_; }
    // A path on the mounted file system (its root holds nothing else).
    std::filesystem::path path(const std::string& relative) const { return mountPoint_ / relative; }

  private:
    // Why the mounted file system is not of its kind; "" when it is.
    std::string checkKind(ImageKind kind) const;

    FixtureTree directory_;  // the image and the mount point
    std::filesystem::path mountPoint_;
    std::string failure_;
    bool mounted_ = false;
};

// True where a test that needs such a file system may not skip for want of one: in
// CI (the variable CI set, as .ci/run and CI services set it), which runs as root.
bool imageFileSystemRequired();

}  // namespace fileopen::test
