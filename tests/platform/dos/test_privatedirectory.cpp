// A private directory: reached by the DOS path it was made under whatever appears
// beside it later, shown by no listing, and removed with its files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fileopen/dosmachine.h"
#include "platform/dos/directoryservices.h"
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
    // The base fixture goes first, since the lines after it already write into tree. The precious
    // text gives expectVictimUntouched something to compare with, so a write that went through a
    // planted link shows as changed content.
    void SetUp() override {
        DosFixture::SetUp();
        tree.makeDirectory("c/pub/scratch");
        // With the sticky bit anyone may add entries to c/pub, but only an entry's owner, the
        // owner of c/pub or root may rename or delete them. So scratch itself cannot be swapped by
        // a stranger, while a second name can still appear next to it.
        fs::permissions(tree.path("c/pub"), fs::perms::all | fs::perms::sticky_bit);
        for (const char* name : {"dummy1.tmp", "dummy2.tmp", "dummy3.tmp", "dummy4.tmp"}) {
            tree.writeFile(std::string("c/victim/") + name, "precious");
        }
    }

    // Writes one line into a scratch file, as the dialog's listings do.
    static void writeScratch(DosServices& m, const std::string& path) {
        // A fatal assertion in a helper ends only the helper. If the file cannot be opened,
        // nothing is written and the calling test goes on to its own checks, so each of those must
        // hold up by itself.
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

// The host tells scratch and SCRATCH apart, while the DOS path is the same for both. Resolving the
// path afresh at each call could pick the planted SCRATCH, whose AB12CD leads to c/victim, so the
// write, both deletions and the removal must all stay with the directory that was made.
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
    // The host path is spelled in lower case, so this reads from the real directory and not from
    // the planted one. The line end is the CR LF that writeLine puts after the text.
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
    // The link carries the very name that is opened next, and its target exists. An open that
    // followed it would succeed and change dummy3.tmp in c/victim.
    fs::create_symlink(tree.path("c/victim/dummy3.tmp"),
                       tree.path("c/pub/scratch/AB12CD/dummy3.tmp"));
    EXPECT_FALSE(m.openForWriting("C:\\PUB\\SCRATCH\\AB12CD\\dummy3.tmp"));
    // Only a range is asked for here, not one exact error number.
    EXPECT_GT(m.errorTrap.lastError, 52);
    expectVictimUntouched();
}

// A path such as T:AB12CD depends on the current directory of T. It is made while T stands at its
// root, so it lies at t/AB12CD. After the change to T:\SUB the same text would ordinarily mean
// T:\SUB\AB12CD, yet it must go on reaching the one that was made.
TEST_F(PrivateDirectoryTest, ADriveRelativePathKeepsReachingIt) {
    tree.makeDirectory("t/SUB");
    DriveTable withT = drives();
    withT.push_back({'T', tree.path("t").string()});
    // The test builds its own machine because drive T is added to the fixture's table. The error
    // trap is switched on before the first call, as the checks below read lastError.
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

// It and the files in it get the DOS names they were made under in UTF-8 as their
// host names, as every new entry does; no listing shows it under that name either.
TEST_F(PrivateDirectoryTest, ItAndItsFilesGetTheirDosNamesInUtf8) {
    DosServices& m = machine("c");
    // The hex escape ends at the X, which is no hex digit, so the name is the byte 8E followed by
    // X12CD. In code page 437 that byte is a capital A with diaeresis, which the host sees as
    // U+00C4.
    const std::string directory = "C:\\PUB\\SCRATCH\\\x8EX12CD";
    ASSERT_TRUE(m.makePrivateDirectory(directory));
    writeScratch(m, directory + "\\\x84.tmp");
    // The file name keeps its small letter: byte 84 becomes U+00E4 on the host and is not raised
    // to a capital.
    EXPECT_EQ(tree.readFile("c/pub/scratch/\u00C4X12CD/\u00E4.tmp"), "listing\r\n");
    const std::string listing = run("DIR C:\\PUB\\SCRATCH /A");
    // Only the plain part of the name is searched for, so the check holds however the listing
    // would have written the first letter.
    EXPECT_EQ(listing.find("X12CD"), std::string::npos) << listing;
    m.deleteFile(directory + "\\\x84.tmp");
    EXPECT_FALSE(tree.exists("c/pub/scratch/\u00C4X12CD/\u00E4.tmp"));
    m.removeDirectory(directory);
    EXPECT_EQ(m.errorTrap.lastError, 0);
    EXPECT_FALSE(tree.exists("c/pub/scratch/\u00C4X12CD"));
}

// The private directory stays out of listings whatever the switches are, and the general path
// calls refuse it too: it cannot become the current directory and hostPathOf gives no host path
// for a file in it.
TEST_F(PrivateDirectoryTest, NoListingShowsItAndNoPathEntersIt) {
    DosServices& m = machine("c");
    ASSERT_TRUE(m.makePrivateDirectory("C:\\PUB\\SCRATCH\\AB12CD"));
    tree.makeDirectory("c/pub/scratch/other");
    tree.makeDirectory("c/pub/scratch/.hidden");
    struct Case {
        std::string switches;
        std::string shown;  // a directory beside it that the listing does show
    };
    // Each row names a neighbour that must appear, so an empty or failed listing cannot pass for a
    // hidden directory. The neighbour .hidden is shown as HIDDEN~1: its leading dot is dropped and
    // a tail added.
    for (const Case& c : std::vector<Case>{{"/AD", "OTHER"},
                                           {"/AH", "HIDDEN~1"},
                                           {"/A", "OTHER"},
                                           {"/AD /B", "OTHER"},
                                           {"", "OTHER"}}) {
        const std::string listing = run("DIR C:\\PUB\\SCRATCH " + c.switches);
        EXPECT_EQ(listing.find("AB12CD"), std::string::npos) << c.switches << "\n" << listing;
        EXPECT_NE(listing.find(c.shown), std::string::npos) << c.switches << "\n" << listing;
    }
    // Cleared so that the 76 expected below can only come from changeDirectory and not from one of
    // the listings before it.
    m.errorTrap.lastError = 0;
    m.changeDirectory("C:\\PUB\\SCRATCH\\AB12CD");
    EXPECT_EQ(m.errorTrap.lastError, 76);
    EXPECT_EQ(m.hostPathOf("C:\\PUB\\SCRATCH\\AB12CD\\dummy1.tmp"), std::nullopt);
}

// Drive P has the host directory of C:\PUB\SCRATCH as its root. The private directory was made
// through C, so hiding it must go by the host directory and not by the DOS path or drive it was
// made under.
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
    // The bare format prints names alone, so the whole output can be compared and any extra entry
    // would fail the test.
    EXPECT_EQ(listing, "OTHER\r\n");
}

// Here removeDirectory is called while two files are still inside, unlike the tests that delete
// them first. It must take them along and report no error.
TEST_F(PrivateDirectoryTest, ItGoesWithItsFilesAlsoAsADrivesCurrentDirectory) {
    DosServices& m = machine("c");
    ASSERT_TRUE(m.makePrivateDirectory("C:\\PUB\\SCRATCH\\AB12CD"));
    writeScratch(m, "C:\\PUB\\SCRATCH\\AB12CD\\dummy1.tmp");
    writeScratch(m, "C:\\PUB\\SCRATCH\\AB12CD\\dummy2.tmp");
    m.removeDirectory("C:\\PUB\\SCRATCH\\AB12CD");
    EXPECT_EQ(m.errorTrap.lastError, 0);
    EXPECT_FALSE(tree.exists("c/pub/scratch/AB12CD"));
    // An empty parent also rules out leftovers under any other name.
    EXPECT_TRUE(fs::is_empty(tree.path("c/pub/scratch")));
}

// The inner block ends the machine's life with a file still in the private directory and no
// removal asked for. Its destruction must clear both before the check after the block.
TEST_F(PrivateDirectoryTest, TheMachineRemovesWhatIsLeftWhenItGoes) {
    {
        DosServices m(drives(), {}, tree.path("c").string());
        m.errorTrap.on = true;
        ASSERT_TRUE(m.makePrivateDirectory("C:\\PUB\\SCRATCH\\AB12CD"));
        writeScratch(m, "C:\\PUB\\SCRATCH\\AB12CD\\dummy1.tmp");
    }
    EXPECT_TRUE(fs::is_empty(tree.path("c/pub/scratch")));
}

// A parent that group or others may write to is refused unless it has the sticky bit, because
// write permission alone lets them rename the new directory and put another in its place. Mode
// 0777 is refused, 1777 accepted, and 0755 accepted because only the owner can write there.
TEST_F(PrivateDirectoryTest, ItIsNotMadeWhereOthersCouldSwapIt) {
    struct Case {
        fs::perms mode;  // of the directory it is made in
        bool made;
    };
    const std::vector<Case> cases = {
        {fs::perms::all, false},
        {fs::perms::owner_all | fs::perms::group_all, false},
        {fs::perms::owner_all | fs::perms::others_write | fs::perms::others_exec, false},
        {fs::perms::all | fs::perms::sticky_bit, true},
        {fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
             fs::perms::others_read | fs::perms::others_exec,
         true},
    };
    for (const Case& c : cases) {
        fs::permissions(tree.path("c/pub/scratch"), c.mode);
        DosServices& m = machine("c");
        m.errorTrap.lastError = 0;
        EXPECT_EQ(m.makePrivateDirectory("C:\\PUB\\SCRATCH\\AB12CD"), c.made)
            << static_cast<unsigned>(c.mode);
        // A refusal must give 75 and leave nothing on disk, while a success leaves lastError at
        // the 0 set above.
        EXPECT_EQ(m.errorTrap.lastError, c.made ? 0 : 75) << static_cast<unsigned>(c.mode);
        EXPECT_EQ(tree.exists("c/pub/scratch/AB12CD"), c.made) << static_cast<unsigned>(c.mode);
        // Frees the name for the next round. In the refused rounds there is nothing to remove, and
        // the result is not looked at.
        m.removePrivateDirectory("C:\\PUB\\SCRATCH\\AB12CD");
    }
}

// What stands under the name of a directory just made when it is opened: what
// mkdir made, or something put in its place meanwhile.
TEST_F(PrivateDirectoryTest, ADirectorySwappedBeforeItIsOpenedIsRefused) {
    const fs::path scratch = tree.path("c/pub/scratch");
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> putInPlace;
        bool rootOnly = false;
    };
    // Each entry differs from a proper private directory in one respect where it can: the first
    // has the right mode but a foreign owner, the second the wrong mode, and the link leads to a
    // directory whose owner and mode are both right. Checking only the target of the link would
    // therefore let it through.
    const std::vector<Case> cases = {
        {"another user's directory",
         [](const fs::path& at) {
             fs::create_directory(at);
             fs::permissions(at, fs::perms::owner_all);
             ASSERT_EQ(chown(at.c_str(), test::ordinaryUserId, test::ordinaryGroupId), 0);
         },
         true},
        {"a directory others may enter",
         [](const fs::path& at) {
             fs::create_directory(at);
             fs::permissions(at, fs::perms::all);
         }},
        {"a link to a directory of this user's",
         [this](const fs::path& at) {
             fs::create_directory(tree.path("c/mine"));
             fs::permissions(tree.path("c/mine"), fs::perms::owner_all);
             fs::create_directory_symlink(tree.path("c/mine"), at);
         }},
        {"a FIFO", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
        {"a file", [](const fs::path& at) { std::ofstream(at) << "x"; }},
    };
    for (const Case& c : cases) {
        if (c.rootOnly && geteuid() != 0) {
            continue;  // only root can give a directory to another user
        }
        // An O_PATH descriptor serves as the starting point for mkdirat and the later open, so
        // both work in this very directory and no longer depend on the path leading to it.
        const HostFd parent(open(scratch.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        ASSERT_EQ(mkdirat(parent.get(), "AB12CD", 0700), 0) << c.name;
        // The one made goes aside, and something else takes its name.
        fs::rename(scratch / "AB12CD", scratch / "aside");
        // An assertion that fails inside one of these functions leaves only that function, so the
        // checks below still run.
        c.putInPlace(scratch / "AB12CD");
        HostFd held;
        EXPECT_EQ(openMadeDirectory(parent.get(), "AB12CD", held), 75) << c.name;
        EXPECT_FALSE(held.isOpen()) << c.name;
        // symlink_status looks at the link itself and not at what it leads to. A refused entry
        // belongs to someone else and must not be deleted.
        EXPECT_TRUE(fs::exists(fs::symlink_status(scratch / "AB12CD"))) << c.name << " left alone";
        // remove_all takes away a link without touching its target, so c/mine is removed by its
        // own call. In the rounds that never made it, that call does nothing.
        fs::remove_all(scratch / "AB12CD");
        fs::remove_all(scratch / "aside");
        fs::remove_all(tree.path("c/mine"));
    }
}

// The directory starts as 0500, without write permission for its owner. openMadeDirectory must
// accept it, hand back an open descriptor and bring the mode to exactly 0700.
TEST_F(PrivateDirectoryTest, TheDirectoryMadeIsHeldWithModeSevenHundred) {
    const fs::path scratch = tree.path("c/pub/scratch");
    const HostFd parent(open(scratch.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    // As a umask that takes some of the owner's rights leaves it.
    ASSERT_EQ(mkdirat(parent.get(), "AB12CD", 0500), 0);
    HostFd held;
    EXPECT_EQ(openMadeDirectory(parent.get(), "AB12CD", held), 0);
    EXPECT_TRUE(held.isOpen());
    EXPECT_EQ(fs::status(scratch / "AB12CD").permissions(), fs::perms::owner_all);
}

// The directory is renamed behind the machine's back, and in the second round a stranger takes the
// old name. Removal must follow the directory that is held, now called moved, and must not delete
// whatever has the old name.
TEST_F(PrivateDirectoryTest, ItGoesThroughItsDescriptorsWhenRenamedMeanwhile) {
    struct Case {
        std::string name;
        bool sameNameTakenAgain;  // a directory of its old name stands beside it
    };
    for (const Case& c : std::vector<Case>{{"renamed", false}, {"renamed and replaced", true}}) {
        {
            DosMachine machine(drives(), {}, tree.path("c").string());
            DosServices& m = dosServices(machine);
            ASSERT_TRUE(m.makePrivateDirectory("C:\\PUB\\SCRATCH\\AB12CD")) << c.name;
            writeScratch(m, "C:\\PUB\\SCRATCH\\AB12CD\\dummy1.tmp");
            writeScratch(m, "C:\\PUB\\SCRATCH\\AB12CD\\dummy2.tmp");
            fs::rename(tree.path("c/pub/scratch/AB12CD"), tree.path("c/pub/scratch/moved"));
            if (c.sameNameTakenAgain) {
                tree.makeDirectory("c/pub/scratch/AB12CD");
            }
            EXPECT_TRUE(m.removePrivateDirectory("C:\\PUB\\SCRATCH\\AB12CD")) << c.name;
        }
        // Checked after the machine is gone, so neither removePrivateDirectory nor the machine's
        // own clean-up may have touched the replacement.
        EXPECT_FALSE(tree.exists("c/pub/scratch/moved")) << c.name;
        EXPECT_EQ(tree.exists("c/pub/scratch/AB12CD"), c.sameNameTakenAgain)
            << c.name << ": the other directory is left alone";
        fs::remove_all(tree.path("c/pub/scratch/AB12CD"));
    }
}

}  // namespace
}  // namespace fileopen
