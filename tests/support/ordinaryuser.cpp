#include "support/ordinaryuser.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

namespace fileopen::test {

namespace {

namespace fs = std::filesystem;

// The first entry that could not be given to the ordinary user, or "". Links are
// given themselves, never what they point to.
std::string giveToOrdinaryUser(const fs::path& root) {
    if (lchown(root.c_str(), ordinaryUserId, ordinaryGroupId) != 0) {
        return root.string() + ": " + std::strerror(errno);
    }
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (lchown(it->path().c_str(), ordinaryUserId, ordinaryGroupId) != 0) {
            return it->path().string() + ": " + std::strerror(errno);
        }
    }
    return error ? root.string() + ": " + error.message() : "";
}

// No supplementary groups, the ordinary group and user, and no way back to root.
bool dropPrivileges() {
    return setgroups(0, nullptr) == 0 && setgid(ordinaryGroupId) == 0 &&
           setuid(ordinaryUserId) == 0 && getuid() == ordinaryUserId &&
           geteuid() == ordinaryUserId && getgid() == ordinaryGroupId &&
           getegid() == ordinaryGroupId && setuid(0) != 0;
}

// Buffered output would be written twice after a fork, or lost at _exit.
void flushOutput() {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
}

void runBody(const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception& failure) {
        ADD_FAILURE() << "the test body threw: " << failure.what();
    } catch (...) {
        ADD_FAILURE() << "the test body threw";
    }
}

// In the child: exits 0 when the body passed, 1 when it failed. _exit leaves the
// fixture, the parent's copy, to the parent.
[[noreturn]] void runInChild(const FixtureTree& tree, const std::function<void()>& body) {
    if (!dropPrivileges()) {
        ADD_FAILURE() << "cannot become user " << ordinaryUserId << ": " << std::strerror(errno);
    } else if (access(tree.root().c_str(), R_OK | W_OK | X_OK) != 0) {
        ADD_FAILURE() << "user " << ordinaryUserId << " cannot reach the fixture "
                      << tree.root().string();
    } else {
        runBody(body);
    }
    flushOutput();
    _exit(testing::Test::HasFailure() ? 1 : 0);
}

}  // namespace

void runAsOrdinaryUser(const FixtureTree& tree, const std::function<void()>& body) {
    if (geteuid() != 0) {
        body();
        return;
    }
    ASSERT_EQ(giveToOrdinaryUser(tree.root()), "") << "the fixture cannot be given away";
    flushOutput();
    const pid_t child = fork();
    ASSERT_GE(child, 0) << "fork: " << std::strerror(errno);
    if (child == 0) {
        runInChild(tree, body);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child) << "waitpid: " << std::strerror(errno);
    if (WIFSIGNALED(status)) {
        ADD_FAILURE() << "the test body, run as user " << ordinaryUserId << ", ended by signal "
                      << WTERMSIG(status);
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the test body failed as user " << ordinaryUserId
                      << " (its failures are printed above)";
    }
}

}  // namespace fileopen::test
