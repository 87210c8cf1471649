// Shared pieces of the DOS machine tests: fixture drives in a temporary host tree,
// a machine over them whose screen output is kept, and entry times set to a local
// date and time.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dos/dosservices.h"
#include "platform/errortrap.h"
#include "support/fixturetree.h"
#include "support/ordinaryuser.h"

namespace fileopen::test {

// A local date and time as the host's clock counts it.
inline std::time_t localTime(int year, int month, int day, int hour, int minute) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// Sets an entry's modification time (following links) to a local date and time.
inline void setLocalTime(const std::filesystem::path& path, int year, int month, int day, int hour,
                         int minute) {
    const std::time_t time = localTime(year, month, day, hour, minute);
    const timespec times[2] = {{time, 0}, {time, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

inline std::string fileContents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Lines of a CR LF text, without their line ends.
inline std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Drive C is the tree's directory "c", D its directory "d"; both exist.
class DosFixture : public testing::Test {
  protected:
    void SetUp() override {
        tree.makeDirectory("c");
        tree.makeDirectory("d");
    }

    DriveTable drives() const {
        return {{'C', tree.path("c").string()}, {'D', tree.path("d").string()}};
    }

    // The services of a machine over the drives, started in the host directory
    // `start` (relative to the tree, or absolute when it begins with "/"); its
    // error trap is on, as the dialog and doscmd run it.
    DosServices& machine(const std::string& start = "c", Environment environment = {}) {
        const std::string where =
            start.empty() || start.front() == '/' ? start : tree.path(start).string();
        machine_ = std::make_unique<DosMachine>(drives(), std::move(environment), where);
        machine_->setScreenOutput([this](std::string_view text) { screen.append(text); });
        DosServices& services = dosServices(*machine_);
        services.errorTrap.on = true;
        return services;
    }

    // The services of the machine last made.
    DosServices& services() { return dosServices(*machine_); }

    // Runs a command and gives what it wrote to the screen.
    std::string run(const std::string& commandLine) {
        screen.clear();
        machine_->runCommand(commandLine);
        return screen;
    }

    FixtureTree tree;
    std::string screen;

  private:
    std::unique_ptr<DosMachine> machine_;
};

}  // namespace fileopen::test
