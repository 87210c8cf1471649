#include "bench/fixtures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace fileopen::bench {

namespace {

// A small deterministic generator, so that every run sees the same fixture.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return state_ >> 33;
    }
    std::size_t below(std::size_t limit) { return static_cast<std::size_t>(next() % limit); }

  private:
    std::uint64_t state_;
};

// printf-like patterns with one number; about half are long names.
constexpr std::array<std::string_view, 16> patterns = {
    "IMG_%04d.JPG",             // a valid short name: kept
    "notes%d.txt",              // short, lower case: kept in upper case
    "Holiday photo %d.jpeg",    // long: HOLIDA~n.JPE
    "report_2023_q%d.pdf",      // long, shared basis: REPORT~n.PDF
    "data-%d.tar.gz",           // two dots
    "a%d.c",                    // short
    "Meeting minutes %d.docx",  // long
    "libfoo.so.%d",             // dots in the name
    "\xc3\x9c"
    "bersicht %d.odt",    // accented, long
    "caf\xc3\xa9%d.txt",  // accented, may be short
    "README.%d",          // a long extension
    "x%d",                // no extension
    "Screenshot from 2024-03-%d 10-11-12.png",
    "main%d.cpp",
    ".config%d",               // hidden
    "Invoice #%d (copy).PDF",  // characters a short name cannot hold
};

std::string named(std::string_view pattern, std::size_t number) {
    std::string text(pattern);
    const std::size_t at = text.find('%');
    const std::size_t end = text.find('d', at);
    const std::string spec = text.substr(at, end - at + 1);
    char digits[32];
    std::snprintf(digits, sizeof digits, spec.c_str(), static_cast<int>(number));
    return text.substr(0, at) + digits + text.substr(end + 1);
}

void makeFile(const std::string& path, std::int64_t size, std::time_t modified) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw std::runtime_error("cannot create " + path);
    }
    const timespec times[2] = {{modified, 0}, {modified, 0}};
    const bool made = ftruncate(fd, size) == 0 && futimens(fd, times) == 0;
    close(fd);
    if (!made) {
        throw std::runtime_error("cannot size " + path);
    }
}

}  // namespace

std::vector<std::string> fixtureFileNames(std::size_t count) {
    std::vector<std::string> names;
    names.reserve(count);
    if (count > 0) {
        names.emplace_back("0000-first.txt");
    }
    Random random(count);
    std::array<std::size_t, patterns.size()> used{};
    while (names.size() < count) {
        const std::size_t pattern = random.below(patterns.size());
        names.push_back(named(patterns[pattern], ++used[pattern]));
    }
    return names;
}

std::vector<std::string> fixtureDirectoryNames() {
    std::vector<std::string> names{"0000-first-dir"};
    constexpr std::array<std::string_view, 5> kinds = {"src%d", "Documents %d", "build-%d",
                                                       "Old Projects %d", "tmp%d"};
    for (std::size_t i = 1; i < fixtureSubdirectories; ++i) {
        names.push_back(named(kinds[i % kinds.size()], i));
    }
    return names;
}

void makeFixture(const std::string& directory, std::size_t fileCount) {
    const std::string prefix = directory + "/";
    Random random(fileCount + 1);
    constexpr std::time_t start = 1577836800;  // 2020-01-01
    constexpr std::time_t span = std::time_t{4} * 365 * 24 * 3600;
    for (const std::string& name : fixtureFileNames(fileCount)) {
        // Mostly small files, some large (sparse, so they cost no disk).
        const std::int64_t size = random.below(10) == 0
                                      ? static_cast<std::int64_t>(random.below(1U << 30))
                                      : static_cast<std::int64_t>(random.below(100000));
        makeFile(prefix + name, size, start + static_cast<std::time_t>(random.below(span)));
    }
    for (const std::string& name : fixtureDirectoryNames()) {
        const std::string path = prefix + name;
        if (mkdir(path.c_str(), 0755) != 0) {
            throw std::runtime_error("cannot create " + path);
        }
    }
}

std::string makeTemporaryDirectory(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && base[0] == '/' ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    return pattern;
}

void removeTree(const std::string& directory) {
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

}  // namespace fileopen::bench
