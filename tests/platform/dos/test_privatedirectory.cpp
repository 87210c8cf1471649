// A private directory: reached by the DOS path it was made under whatever appears
// beside it later, shown by no listing, and removed with its files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/dosfixture.h"
#include "platform/dos/dosservices.h"
#include "platform/errortrap.h"

namespace fileopen {
namespace {

namespace fs = std::filesystem;

// TEMP is c/pub/scratch, made in a world-writable c/pub where someone else may
// plant names; the victim's files are in c/victim.
class PrivateDirectoryTest : public test::DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        tree.makeDirectory("c/pub/scratch");
        fs::permissions(tree.path("c/pub"), fs::perms::all | fs::perms::sticky_bit);
        for (const char* name : {"dummy1.tmp", "dummy2.tmp", "dummy3.tmp", "dummy4.tmp"}) {
            tree.writeFile(std::string("c/victim/") + name, "precious");
        }
    }

    // Writes one line into a scratch file, as the dialog's listings do.
    static void writeScratch(DosServices& m, const std::string& path) {
        const std::optional<int> file = m.openForWriting(path);
        ASSERT_TRUE(file) << path;
        m.writeLine(*file, "listing");
        m.closeFile(*file);
    }

    void expectVictimUntouched() {
        for (const char* name : {"dummy1.tmp", "dummy2.tmp", "dummy3.tmp", "dummy4.tmp"}) {
            EXPECT_EQ(tree.readFile(std::string("c/victim/") + name), "precious") << name;
        }
    }
};

TEST_F(PrivateDirectoryTest, ANameTakenBesideItLaterDoesNotRedirectIt) {
    DosServices& m = machine("c");
    ASSERT_TRUE(m.makePrivateDirectory("C:\\PUB\\SCRATCH\\AB12CD"));
    // Someone else plants an exact 8.3 name beside the temporary directory, holding
    // a link of the private directory's name to the victim's files.
    tree.makeDirectory("c/pub/SCRATCH");
    fs::create_directory_symlink(tree.path("c/victim"), tree.path("c/pub/SCRATCH/AB12CD"));
    for (const char* name : {"dummy1.tmp", "dummy2.tmp"}) {
        writeScratch(m, std::string("C:\\PUB\\SCRATCH\\AB12CD\\") + name);
    }
    EXPECT_EQ(tree.readFile("c/pub/scratch/AB12CD/dummy1.tmp"), "listing\r\n");
    m.deleteFile("C:\\PUB\\SCRATCH\\AB12CD\\dummy1.tmp");
    m.deleteFile("C:\\PUB\\SCRATCH\\AB12CD\\dummy2.tmp");
    m.removeDirectory("C:\\PUB\\SCRATCH\\AB12CD");
    EXPECT_EQ(m.errorTrap.lastError, 0);
    expectVictimUntouched();
    EXPECT_FALSE(tree.exists("c/pub/scratch/AB12CD")) << "the real one is removed";
}

TEST_F(PrivateDirectoryTest, ItsFilesAreOpenedWithoutFollowingLinks) {
    DosServices& m = machine("c");
    ASSERT_TRUE(m.makePrivateDirectory("C:\\PUB\\SCRATCH\\AB12CD"));
    fs::create_symlink(tree.path("c/victim/dummy3.tmp"),
                       tree.path("c/pub/scratch/AB12CD/dummy3.tmp"));
    EXPECT_FALSE(m.openForWriting("C:\\PUB\\SCRATCH\\AB12CD\\dummy3.tmp"));
    EXPECT_GT(m.errorTrap.lastError, 52);
    expectVictimUntouched();
}

TEST_F(PrivateDirectoryTest, ADriveRelativePathKeepsReachingIt) {
    tree.makeDirectory("t/SUB");
    DriveTable withT = drives();
    withT.push_back({'T', tree.path("t").string()});
    DosServices m(withT, {}, tree.path("c").string());
    m.errorTrap.on = true;
    ASSERT_TRUE(m.makePrivateDirectory("T:AB12CD"));
    m.changeDirectory("T:\\SUB");  // the user enters a subdirectory of T
    writeScratch(m, "T:AB12CD\\dummy1.tmp");
    EXPECT_EQ(m.errorTrap.lastError, 0);
    EXPECT_TRUE(tree.exists("t/AB12CD/dummy1.tmp"));
    m.deleteFile("T:AB12CD\\dummy1.tmp");
    m.removeDirectory("T:AB12CD");
    EXPECT_EQ(m.errorTrap.lastError, 0);
    EXPECT_FALSE(tree.exists("t/AB12CD"));
}

TEST_F(PrivateDirectoryTest, NoListingShowsItAndNoPathEntersIt) {
    DosServices& m = machine("c");
    ASSERT_TRUE(m.makePrivateDirectory("C:\\PUB\\SCRATCH\\AB12CD"));
    tree.makeDirectory("c/pub/scratch/other");
    tree.makeDirectory("c/pub/scratch/.hidden");
    struct Case {
        std::string switches;
        std::string shown;  // a directory beside it that the listing does show
    };
    for (const Case& c : std::vector<Case>{{"/AD", "OTHER"},
                                           {"/AH", "HIDDEN~1"},
                                           {"/A", "OTHER"},
                                           {"/AD /B", "OTHER"},
                                           {"", "OTHER"}}) {
        const std::string listing = run("DIR C:\\PUB\\SCRATCH " + c.switches);
        EXPECT_EQ(listing.find("AB12CD"), std::string::npos) << c.switches << "\n" << listing;
        EXPECT_NE(listing.find(c.shown), std::string::npos) << c.switches << "\n" << listing;
    }
    m.errorTrap.lastError = 0;
    m.changeDirectory("C:\\PUB\\SCRATCH\\AB12CD");
    EXPECT_EQ(m.errorTrap.lastError, 76);
    EXPECT_EQ(m.hostPathOf("C:\\PUB\\SCRATCH\\AB12CD\\dummy1.tmp"), std::nullopt);
}

TEST_F(PrivateDirectoryTest, NoOtherDriveThatShowsItsDirectoryListsItEither) {
    DriveTable withP = drives();
    withP.push_back({'P', tree.path("c/pub/scratch").string()});
    DosServices m(withP, {}, tree.path("c").string());
    m.errorTrap.on = true;
    std::string listing;
    m.setScreenOutput([&listing](std::string_view text) { listing.append(text); });
    tree.makeDirectory("c/pub/scratch/other");
    ASSERT_TRUE(m.makePrivateDirectory("C:\\PUB\\SCRATCH\\AB12CD"));
    m.runCommand("DIR P:\\ /AD /B");
    EXPECT_EQ(listing, "OTHER\r\n");
}

TEST_F(PrivateDirectoryTest, ItGoesWithItsFilesAlsoAsADrivesCurrentDirectory) {
    DosServices& m = machine("c");
    ASSERT_TRUE(m.makePrivateDirectory("C:\\PUB\\SCRATCH\\AB12CD"));
    writeScratch(m, "C:\\PUB\\SCRATCH\\AB12CD\\dummy1.tmp");
    writeScratch(m, "C:\\PUB\\SCRATCH\\AB12CD\\dummy2.tmp");
    m.removeDirectory("C:\\PUB\\SCRATCH\\AB12CD");
    EXPECT_EQ(m.errorTrap.lastError, 0);
    EXPECT_FALSE(tree.exists("c/pub/scratch/AB12CD"));
    EXPECT_TRUE(fs::is_empty(tree.path("c/pub/scratch")));
}

TEST_F(PrivateDirectoryTest, TheMachineRemovesWhatIsLeftWhenItGoes) {
    {
        DosServices m(drives(), {}, tree.path("c").string());
        m.errorTrap.on = true;
        ASSERT_TRUE(m.makePrivateDirectory("C:\\PUB\\SCRATCH\\AB12CD"));
        writeScratch(m, "C:\\PUB\\SCRATCH\\AB12CD\\dummy1.tmp");
    }
    EXPECT_TRUE(fs::is_empty(tree.path("c/pub/scratch")));
}

}  // namespace
}  // namespace fileopen
