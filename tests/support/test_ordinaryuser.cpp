// The ordinary-user runner: permissions bind the body, and what it leaves in the
// fixture tree is there for the test afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "support/fixturetree.h"
#include "support/ordinaryuser.h"

namespace fileopen::test {
namespace {

namespace fs = std::filesystem;

TEST(OrdinaryUser, PermissionsBindTheBodyAndItsFilesStay) {
    FixtureTree tree;
    tree.makeDirectory("locked");
    fs::permissions(tree.path("locked"), fs::perms::none);
    runAsOrdinaryUser(tree, [&] {
        EXPECT_NE(geteuid(), 0u);
        std::error_code error;
        fs::directory_iterator unread(tree.path("locked"), error);
        EXPECT_EQ(error, std::errc::permission_denied);
        tree.writeFile("written.txt", "by the body");
    });
    EXPECT_EQ(tree.readFile("written.txt"), "by the body");
}

}  // namespace
}  // namespace fileopen::test
