#include "support/timelimit.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace fileopen::test {

int resultWithin(unsigned seconds, const std::function<int()>& body) {
    // Buffered output would be written twice after the fork.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        alarm(seconds);  // its default action ends the child
        try {
            _exit(body() & 0xFF);
        } catch (...) {
            std::abort();
        }
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace fileopen::test
