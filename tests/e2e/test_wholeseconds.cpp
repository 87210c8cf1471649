// doscmd on a file system that keeps whole seconds, as on a USB stick: files made
// from the shell while a session runs are listed by its next DIR.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include "support/fixturetree.h"
#include "support/imagefs.h"

namespace fileopen::test {
namespace {

namespace fs = std::filesystem;

class DoscmdOnWholeSeconds : public testing::Test {
  protected:
    void SetUp() override {
        if (!fileSystem.failure().empty()) {
            if (imageFileSystemRequired()) {
                FAIL() << fileSystem.failure();
            }
            GTEST_SKIP() << fileSystem.failure();
        }
        fs::create_directory(fileSystem.path("drive"));
    }

    ImageFileSystem fileSystem{ImageKind::wholeSeconds};
    FixtureTree outside;  // the session's output, off the drive
};

// The shell makes a.txt, the session lists; the shell makes b.txt within the same
// second once that listing is out, the session lists; a second later it lists again.
TEST_F(DoscmdOnWholeSeconds, FilesMadeMeanwhileAreListed) {
    const std::string drive = fileSystem.path("drive").string();
    const std::string output = outside.path("out.txt").string();
    const std::string script =
        "cd '" + drive + "' && ( : > a.txt; echo 'DIR /B'; until [ -s '" + output +
        "' ]; do sleep 0.01; done; : > b.txt; echo 'DIR /B'; sleep 1.2; echo 'DIR /B' ) | "
        "DOSDRIVES='C=" +
        drive + "' '" + DOSCMD_BINARY + "' >'" + output + "'";
    // Starting just after a second begins, both files are made within it.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::this_thread::sleep_for(std::chrono::nanoseconds(1000000000 - now.tv_nsec) +
                                std::chrono::milliseconds(20));
    ASSERT_EQ(std::system(script.c_str()), 0);
    EXPECT_EQ(outside.readFile("out.txt"), "A.TXT\nA.TXT\nB.TXT\nA.TXT\nB.TXT\n");
}

}  // namespace
}  // namespace fileopen::test
