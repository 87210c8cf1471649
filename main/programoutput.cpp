#include "main/programoutput.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace fileopen {

void writeToStandardOutput(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void writeToStandardError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

std::string standardOutputProblem() {
    // std::cout keeps no buffer of its own while it is synchronised with stdio.
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (flushed && std::ferror(stdout) == 0) {
        return {};
    }
    // A write that failed earlier may have left no errno behind.
    return !flushed && error != 0 ? std::strerror(error) : "write error";
}

bool reportedOutputProblem(std::string_view program, std::string_view what) {
    const std::string problem = standardOutputProblem();
    if (problem.empty()) {
        return false;
    }
    const std::string written = what.empty() ? "" : std::string(what) + " ";
    writeToStandardError(std::string(program) + ": cannot write " + written +
                         "to standard output: " + problem + "\n");
    return true;
}

bool standardOutputIsOpen() {
    return fcntl(1, F_GETFD) != -1 || errno != EBADF;
}

}  // namespace fileopen
