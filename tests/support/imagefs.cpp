#include "support/imagefs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "support/shell.h"

namespace fileopen::test {

namespace {

namespace fs = std::filesystem;

// Runs a shell command; "" when it succeeded, else what it said.
std::string shell(const std::string& command) {
    const ShellRun run = runShell("PATH=\"$PATH:/usr/sbin:/sbin\" " + command + " 2>&1");
    if (run.status == 0) {
        return "";
    }
    return command + ": " +
           (run.output.empty() ? "status " + std::to_string(run.status) : run.output);
}

std::string quoted(const fs::path& path) {
    return shellQuoted(path.string());
}

// The image file, of `size` bytes of zeros.
bool makeImage(const fs::path& image, off_t size) {
    const int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const bool made = fd >= 0 && ftruncate(fd, size) == 0;
    if (fd >= 0) {
        close(fd);
    }
    return made;
}

constexpr off_t imageSize = off_t{16} * 1024 * 1024;

const char* mkfsOptions(ImageKind kind) {
    return kind == ImageKind::wholeSeconds ? "-I 128" : "-O ^filetype";
}

}  // namespace

ImageFileSystem::ImageFileSystem(ImageKind kind) : mountPoint_(directory_.path("mnt")) {
    if (geteuid() != 0) {
        failure_ = "mounting a file system image needs root";
        return;
    }
    if (directory_.root().string().find('\'') != std::string::npos) {
        failure_ = "the temporary directory's name holds a quote";
        return;
    }
    const fs::path image = directory_.path("image.img");
    if (!makeImage(image, imageSize)) {
        failure_ = "cannot make the image " + image.string();
        return;
    }
    failure_ = shell(std::string("mkfs.ext4 -q -F ") + mkfsOptions(kind) + " " + quoted(image));
    if (!failure_.empty()) {
        return;
    }
    directory_.makeDirectory("mnt");
    failure_ = shell("mount -o loop " + quoted(image) + " " + quoted(mountPoint_));
    if (!failure_.empty()) {
        return;
    }
    mounted_ = true;
    // The loop device holds the image open; without its name nothing of it can be
    // left behind. The file system starts empty and open to every user.
    fs::remove(image);
    fs::remove_all(mountPoint_ / "lost+found");
    fs::permissions(mountPoint_, fs::perms::all);
    failure_ = checkKind(kind);
}

std::string ImageFileSystem::checkKind(ImageKind kind) const {
    if (kind == ImageKind::wholeSeconds) {
        struct stat status {};
        if (stat(mountPoint_.c_str(), &status) != 0 || status.st_mtim.tv_nsec != 0) {
            return "the mounted image keeps more than whole seconds";
        }
        return "";
    }
    const fs::path probe = mountPoint_ / "probe";
    fs::create_directory(probe);
    DIR* stream = opendir(mountPoint_.c_str());
    bool typed = stream == nullptr;
    while (const dirent* entry = stream != nullptr ? readdir(stream) : nullptr) {
        typed = typed || entry->d_type != DT_UNKNOWN;
    }
    if (stream != nullptr) {
        closedir(stream);
    }
    fs::remove(probe);
    return typed ? "the mounted image gives entry types" : "";
}

ImageFileSystem::~ImageFileSystem() {
    if (!mounted_) {
        return;  // the directory goes with directory_
    }
    // A process that still uses it (a test that failed half-way) must not keep it:
    // then it is detached now and goes when that process lets go.
    if (!shell("umount " + quoted(mountPoint_)).empty()) {
        shell("umount -l " + quoted(mountPoint_));
    }
}

bool imageFileSystemRequired() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0';
}

}  // namespace fileopen::test
