/*
 * Runs the DOS path functions against real directories on the host, so that symbolic links, letter
 * case and long names behave as they would in use. The fixture builds a fresh tree with two drives
 * for each test. The tests then pass DOS paths, or in one case host paths, through the resolver
 * and compare the error number, the resulting DOS text or the host path. Current drive and current
 * directory are part of the fixture's file system object, so relative paths in the tables depend
 * on what SetUp put there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/dospath.h"
#include "support/fixturetree.h"

namespace fileopen {
namespace {

namespace fs = std::filesystem;
using test::FixtureTree;

// Drive C over "c" with SUB\DEEP, "My Documents", a file and a link out of the
// drive; drive D over "d" with its own SUB. The current directory of C is SUB.
class DosPathTest : public testing::Test {
  protected:
    void SetUp() override {
        tree.makeDirectory("c/SUB/DEEP");
        tree.makeDirectory("c/My Documents/letters");
        tree.writeFile("c/file.txt");
        tree.writeFile("c/SUB/inner.txt");
        tree.makeDirectory("c/OTHER/secret");
        // This link leaves SUB but its target is still below the root of C, so OUT\SECRET
        // resolves. The two links to "outside" lead out of the root and must give 76.
        fs::create_directory_symlink(tree.path("c/OTHER"), tree.path("c/SUB/out"));
        tree.makeDirectory("outside/secret");
        fs::create_directory_symlink(tree.path("outside"), tree.path("c/SUB/far"));
        // A relative target counts from the directory holding the link: from c/SUB, two steps up
        // reach the tree's root, then "outside". It checks that relative links are followed before
        // the drive's limits are applied.
        fs::create_directory_symlink("../../outside", tree.path("c/SUB/up"));
        tree.makeDirectory("d/Sub");
        fileSystem.drives = {{'C', {tree.path("c").string()}, {{"SUB", "SUB"}}},
                             {'D', {tree.path("d").string()}, {}}};
        fileSystem.currentDrive = 'C';
    }

    FixtureTree tree;
    DosFileSystem fileSystem;
};

struct ResolveRow {
    std::string path;
    int error;
    std::string dosText;  // drive and path when it resolves
};

// Every component must exist even if a later ".." drops it: \NOPE\..\SUB gives 76. Going above the
// root is no error, so ..\..\.. from C:\SUB ends at C:\. A long name is reachable only by its
// short form, MYDOCU~1. Unmapped A and B give 71, the unmapped Q gives 76.
TEST_F(DosPathTest, DirectoryPathsResolveOverDosNames) {
    const std::vector<ResolveRow> rows = {
        {"C:\\SUB\\DEEP", 0, "C:\\SUB\\DEEP"},
        {"c:\\sub\\deep", 0, "C:\\SUB\\DEEP"},
        {"C:/SUB/DEEP", 0, "C:\\SUB\\DEEP"},
        {"C:\\\\SUB\\\\\\DEEP\\\\", 0, "C:\\SUB\\DEEP"},
        {"C:\\SUB/DEEP\\", 0, "C:\\SUB\\DEEP"},
        {"DEEP", 0, "C:\\SUB\\DEEP"},
        {"C:DEEP", 0, "C:\\SUB\\DEEP"},
        {".\\DEEP\\.", 0, "C:\\SUB\\DEEP"},
        {"..", 0, "C:\\"},
        {"\\", 0, "C:\\"},
        {"C:", 0, "C:\\SUB"},
        {".", 0, "C:\\SUB"},
        {"..\\..\\..", 0, "C:\\"},
        {"C:\\..\\SUB", 0, "C:\\SUB"},
        {"\\SUB\\DEEP\\..\\..\\MYDOCU~1\\LETTERS", 0, "C:\\MYDOCU~1\\LETTERS"},
        {"\\mydocu~1", 0, "C:\\MYDOCU~1"},
        {"\\SUB.", 0, "C:\\SUB"},
        {"\\SUB.\\DEEP", 0, "C:\\SUB\\DEEP"},
        {"D:\\SUB", 0, "D:\\SUB"},
        {"D:SUB", 0, "D:\\SUB"},
        {"D:", 0, "D:\\"},
        {"OUT\\SECRET", 0, "C:\\SUB\\OUT\\SECRET"},
        {"OUT\\..\\..", 0, "C:\\"},
        {"OUT\\SECRET\\..\\..\\..\\..", 0, "C:\\"},
        {"FAR", 76, ""},
        {"FAR\\SECRET", 76, ""},
        {"UP\\SECRET", 76, ""},
        {"\\My Documents", 76, ""},
        {"\\NOPE", 76, ""},
        {"\\NOPE\\..\\SUB", 76, ""},
        {"\\FILE.TXT", 76, ""},
        {"\\FILE.TXT\\..", 76, ""},
        {"\\S*", 76, ""},
        {"Q:\\", 76, ""},
        {"Q:", 76, ""},
        {"A:\\", 71, ""},
        {"b:", 71, ""},
        {"", 76, ""},
    };
    for (const ResolveRow& row : rows) {
        const DirectoryLocation location = resolveDirectory(fileSystem, row.path);
        EXPECT_EQ(location.error, row.error) << row.path;
        // Text is compared only when success was both expected and reached; a wrong error number
        // has already been reported above.
        if (row.error == 0 && location.error == 0) {
            EXPECT_EQ(dosPathText(location.drive, location.path), row.dosText) << row.path;
        }
    }
}

TEST_F(DosPathTest, ParentDirectoryAlwaysStaysInsideTheDrive) {
    // ".." from the target of a link leads back along the DOS path, not to the
    // host parent of the target.
    const DirectoryLocation location = resolveDirectory(fileSystem, "OUT\\SECRET\\..\\..");
    ASSERT_EQ(location.error, 0);
    // From SUB, the two ".." undo SECRET and OUT and end in c/SUB. Host parents would lead from
    // c/OTHER/secret to c instead.
    EXPECT_EQ(hostPathOf(fileSystem.drives[0], location.path), tree.path("c/SUB").string());
}

struct EntryRow {
    std::string path;
    int error;
    std::string hostName;  // of the entry found; "" when there is none
};

// A free name in an existing directory is no error: \NEW.TXT gives 0 with a null entry. A bad
// parent gives 76, a path without a last name gives 64, and ".." as the last name gives 75.
TEST_F(DosPathTest, EntriesAreFoundByDosNameInTheirParent) {
    const std::vector<EntryRow> rows = {
        {"\\FILE.TXT", 0, "file.txt"},
        {"c:/file.txt", 0, "file.txt"},
        {"INNER.TXT", 0, "inner.txt"},
        {"..\\File.Txt", 0, "file.txt"},
        {"\\MYDOCU~1", 0, "My Documents"},
        {"\\NEW.TXT", 0, ""},
        {"\\NOPE\\NEW.TXT", 76, ""},
        {"\\FILE.TXT\\X", 76, ""},
        {"Q:\\X", 76, ""},
        {"A:X", 71, ""},
        {"\\SUB\\", 64, ""},
        {"C:", 64, ""},
        {"\\SUB\\..", 75, ""},
    };
    for (const EntryRow& row : rows) {
        const EntryLocation location = resolveEntry(fileSystem, row.path);
        EXPECT_EQ(location.error, row.error) << row.path;
        if (row.error == 0 && location.error == 0) {
            EXPECT_EQ(location.entry == nullptr
                          ? ""
                          : std::string(location.listing->hostName(*location.entry)),
                      row.hostName)
                << row.path;
        }
    }
}

TEST_F(DosPathTest, HostPathOfAnEntryOrOfTheFileItWouldCreate) {
    EXPECT_EQ(hostPathOfEntry(fileSystem, "\\FILE.TXT"), tree.path("c/file.txt").string());
    EXPECT_EQ(hostPathOfEntry(fileSystem, "\\mydocu~1\\LETTERS"),
              tree.path("c/My Documents/letters").string());
    // A drive root has a host path here, although resolveEntry refuses a path without a last name.
    EXPECT_EQ(hostPathOfEntry(fileSystem, "D:\\"), tree.path("d").string());
    EXPECT_EQ(hostPathOfEntry(fileSystem, "dummy1.tmp"), tree.path("c/SUB/dummy1.tmp").string());
    EXPECT_EQ(hostPathOfEntry(fileSystem, "\\NOPE\\dummy1.tmp"), std::nullopt);
}

TEST_F(DosPathTest, HostPathsGetTheirPlaceOnTheDriveThatHoldsThemMostClosely) {
    // E lies inside C, so c/My Documents/letters is below both roots. The deeper root wins, giving
    // E:\LETTERS and not C:\MYDOCU~1\LETTERS. The "cc" row shows that a root must match whole
    // components, not just leading text.
    fileSystem.drives.push_back({'E', {tree.path("c/My Documents").string()}, {}});
    struct PlaceRow {
        std::string hostPath;
        std::string dosText;  // "" when no drive holds it
    };
    const std::vector<PlaceRow> rows = {
        {tree.path("c").string(), "C:\\"},
        {tree.path("c/SUB/DEEP").string(), "C:\\SUB\\DEEP"},
        {tree.path("c/SUB/DEEP/").string(), "C:\\SUB\\DEEP"},
        {tree.path("c//SUB/./DEEP").string(), "C:\\SUB\\DEEP"},
        {tree.path("c/My Documents/letters").string(), "E:\\LETTERS"},
        {tree.path("c/file.txt").string(), "C:\\FILE.TXT"},
        {tree.path("c/not there yet.txt").string(), "C:\\NOTTHE~1.TXT"},
        {tree.path("d/Sub").string(), "D:\\SUB"},
        {tree.path("cc").string(), ""},
        {tree.path("outside").string(), ""},
        {"relative/path", ""},
    };
    for (const PlaceRow& row : rows) {
        const std::optional<HostPlace> place = placeOfHostPath(fileSystem, row.hostPath);
        EXPECT_EQ(place ? dosPathText(place->drive, place->path) : "", row.dosText) << row.hostPath;
    }
}

TEST_F(DosPathTest, NewNamesMustBeDosNames) {
    for (const char* name : {"dummy1.tmp", "ABCD1234", "x", "readme.txt"}) {
        EXPECT_TRUE(isAcceptableNewName(name)) << name;
    }
    // Names must fit eight characters plus an extension of three, with one dot at most. Device
    // names are refused in either case and also with an extension, as con.txt shows.
    for (const char* name : {"a*b.txt", "a?", "a<b", "a>b", "a|b", "long name.txt",
                             "longfilename.txt", "a.b.c", "", "NUL", "con.txt"}) {
        EXPECT_FALSE(isAcceptableNewName(name)) << name;
    }
}

}  // namespace
}  // namespace fileopen
