// A small tree of DOS drives in a fresh temporary directory, made once per fuzzing
// process, put back as it was after an input changed it, and removed at exit.
// Only the tree's own two directories are mapped as drives, so that nothing an
// input does can reach any other file; a sibling directory that no drive maps
// shows whether anything got out.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fileopen/drivetable.h"

namespace fileopen::fuzz {

namespace fs = std::filesystem;

class FuzzTree {
  public:
    FuzzTree() {
        const char* temp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(temp != nullptr && *temp == '/' ? temp : "/tmp") + "/fileopen-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        base_ = pattern;
        fs::create_directories(base_ / "outside");
        for (const char* directory :
             {"c/DOS/UTIL", "c/Program Files", "c/TMP", "c/sub dir", "d/DATA", "d/CON"}) {
            addDirectory(directory);
        }
        addFile("c/AUTOEXEC.BAT", "@ECHO OFF\r\n");
        addFile("c/CONFIG.SYS", "FILES=20\r\n");
        addFile("c/README", "");
        addFile("c/Long File Name.txt", "long");
        addFile("c/.hidden", "hidden");
        addFile("c/a>b", "syntax");
        addFile("c/esc\x1b[2J", "escape");
        addFile("c/DOS/FORMAT.COM", std::string(1000, 'F'));
        addFile("c/DOS/UTIL/x.exe", "x");
        addFile("d/DATA/REPORT.DOC", "report");
        addFile("d/readme.txt", "readme");
        restore();
    }
    FuzzTree(const FuzzTree&) = delete;
    FuzzTree& operator=(const FuzzTree&) = delete;
    ~FuzzTree() {
        std::error_code ignored;
        fs::remove_all(base_, ignored);
    }

    std::string hostPath(const std::string& relative) const {
        return (base_ / "drives" / relative).string();
    }
    // C: is the tree's c, D: its d; nothing else is mapped.
    DriveTable drives() const { return {{'C', hostPath("c")}, {'D', hostPath("d")}}; }
    std::vector<std::string> driveRoots() const { return {hostPath("c"), hostPath("d")}; }

    // Puts back what an input changed below the drives: entries it added are
    // removed, files it wrote are written again (those whose time or size moved).
    void restore() {
        std::vector<fs::path> added;
        for (const std::string& relative : directories_) {
            for (const auto& entry : fs::directory_iterator(base_ / "drives" / relative)) {
                const fs::path name = fs::path(relative) / entry.path().filename();
                if (known_.count(name.lexically_normal().string()) == 0) {
                    added.push_back(entry.path());
                }
            }
        }
        for (const fs::path& path : added) {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
        for (auto& [relative, file] : files_) {
            const fs::path path = base_ / "drives" / relative;
            if (stampOf(path) == file.stamp) {
                continue;
            }
            std::ofstream(path, std::ios::binary | std::ios::trunc) << file.contents;
            file.stamp = stampOf(path);
        }
    }

    // True when nothing appeared outside the mapped directories.
    bool nothingOutside() const {
        return names(base_) == std::set<std::string>{"drives", "outside"} &&
               names(base_ / "drives") == std::set<std::string>{"c", "d"} &&
               names(base_ / "outside").empty();
    }

  private:
    // What tells that an entry changed: its modification time and size.
    struct Stamp {
        timespec modified{};
        off_t size = -1;
        bool operator==(const Stamp& other) const {
            return modified.tv_sec == other.modified.tv_sec &&
                   modified.tv_nsec == other.modified.tv_nsec && size == other.size;
        }
    };
    struct File {
        std::string contents;
        Stamp stamp;
    };

    static Stamp stampOf(const fs::path& path) {
        struct stat status {};
        if (stat(path.c_str(), &status) != 0) {
            return {};
        }
        return {status.st_mtim, status.st_size};
    }

    void addDirectory(const std::string& relative) {
        fs::create_directories(base_ / "drives" / relative);
        for (fs::path path = relative; !path.empty(); path = path.parent_path()) {
            known_.insert(path.string());
            directories_.insert(path.string());
        }
        directories_.insert(".");
    }
    void addFile(const std::string& relative, std::string contents) {
        addDirectory(fs::path(relative).parent_path().string());
        known_.insert(relative);
        files_[relative] = {std::move(contents), {}};
    }
    static std::set<std::string> names(const fs::path& directory) {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(directory)) {
            found.insert(entry.path().filename().string());
        }
        return found;
    }

    fs::path base_;
    std::set<std::string> known_;
    std::set<std::string> directories_;  // relative paths, "." for the drives' parent
    std::map<std::string, File> files_;
};

// The process's one tree, made on first use.
inline FuzzTree& fuzzTree() {
    static FuzzTree tree;
    return tree;
}

// The input cut into lines at LF (at most `limit` of them).
inline std::vector<std::string_view> inputLines(std::string_view input, std::size_t limit) {
    std::vector<std::string_view> lines;
    while (lines.size() < limit) {
        const std::size_t end = input.find('\n');
        lines.push_back(input.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        input.remove_prefix(end + 1);
    }
    return lines;
}

// Stops the run as a finding, with a line that says which invariant broke.
[[noreturn]] inline void finding(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

}  // namespace fileopen::fuzz
