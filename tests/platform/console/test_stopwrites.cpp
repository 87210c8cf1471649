// Ctrl+Z while the terminal console runs: text for the terminal goes out before the
// terminal library's stop handler and after it, each time.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>

#include "platform/console/signals.h"

namespace fileopen::test {
namespace {

int output = -1;

// Stands in for the terminal library's handler, which stops the program, and puts
// itself back in place as that handler may.
extern "C" void libraryHandler(int /*signal*/) {
    if (write(output, "[stopped]", 9) < 0) {
        return;  // nothing to tell the test; it sees the output missing
    }
    signal(SIGTSTP, libraryHandler);
}

std::string written(int input) {
    std::array<char, 256> buffer{};
    const ssize_t count = read(input, buffer.data(), buffer.size());
    return count > 0 ? std::string(buffer.data(), static_cast<std::size_t>(count)) : "";
}

// Runs in a child process; exits 0 when all that was written is right.
int stopTwiceThenLeave() {
    std::array<int, 2> pipe{};
    if (::pipe(pipe.data()) != 0) {
        return 2;
    }
    output = pipe[1];
    signal(SIGTSTP, libraryHandler);
    writeAroundStops(output, "off", "on");
    raise(SIGTSTP);
    raise(SIGTSTP);
    stopWritingAroundStops();
    raise(SIGTSTP);
    return written(pipe[0]) == "off[stopped]onoff[stopped]on[stopped]" ? 0 : 1;
}

TEST(StopWrites, AroundEachStopUntilLeft) {
    EXPECT_EXIT(std::exit(stopTwiceThenLeave()), ::testing::ExitedWithCode(0), "");
}

// Where stopping is not handled (ignored, as without job control), nothing is written.
int stopIgnored() {
    std::array<int, 2> pipe{};
    if (::pipe(pipe.data()) != 0) {
        return 2;
    }
    signal(SIGTSTP, SIG_IGN);
    writeAroundStops(pipe[1], "off", "on");
    raise(SIGTSTP);
    if (write(pipe[1], ".", 1) != 1) {
        return 1;
    }
    return written(pipe[0]) == "." ? 0 : 1;
}

TEST(StopWrites, NothingWhereStoppingIsIgnored) {
    EXPECT_EXIT(std::exit(stopIgnored()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace fileopen::test
