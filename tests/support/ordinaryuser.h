// Runs a test body as an ordinary user, so that file permissions bind it even
// when the suite runs as root.
#pragma once

#include <sys/types.h>

#include <functional>

#include "support/fixturetree.h"

namespace fileopen::test {

// The unprivileged user and group the body runs as under root ("nobody").
inline constexpr uid_t ordinaryUserId = 65534;
inline constexpr gid_t ordinaryGroupId = 65534;

// Not root: runs the body. Root: gives the fixture tree to the ordinary user,
// runs the body in a child process that has dropped every privilege, and fails
// the test when the body failed there (its failures are printed as they happen)
// or the child ended abnormally. The tree stays for the caller to remove.
void runAsOrdinaryUser(const FixtureTree& tree, const std::function<void()>& body);

}  // namespace fileopen::test
