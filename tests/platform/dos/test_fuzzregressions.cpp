// Inputs the fuzz targets in fuzz/ found, kept as regression cases.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dosfixture.h"

namespace fileopen::test {
namespace {

using namespace std::string_literals;

class FuzzRegressionTest : public DosFixture {};

// The DOS path resolver: a last component that names no entry gives the host path
// of the file it would create only when such a file can be made. A NUL byte in it
// would give a host path that every system call cuts short at the NUL: "..\0X"
// stood for the parent of the drive's root, outside the drive.
TEST_F(FuzzRegressionTest, HostPathOfANameNoFileCanHave) {
    tree.makeDirectory("c/DOS/UTIL");
    tree.makeDirectory("c/Program Files");
    DosServices& m = machine("c");
    struct Row {
        std::string path;
        std::optional<std::string> hostPath;  // relative to the tree
    };
    const std::vector<Row> rows = {
        {"C:\\..\0X"s, std::nullopt},
        {"..\0"s, std::nullopt},
        {"C:\\DOS\\..\0"s, std::nullopt},
        {"C:\\NEW\0.TXT"s, std::nullopt},
        // Found by fuzz_dospath: a walk up and down, then a name with NUL bytes.
        {"..\\..\\PRO\0\0\0\0\0\0\0\0\0\0GRA~1"s, std::nullopt},
        {"C:\\A*B.TXT", std::nullopt},
        // Names a new file can have still give its host path.
        {"C:\\DOS\\NEW.TXT", "c/DOS/NEW.TXT"},
        {"C:\\DOS\\new.txt", "c/DOS/new.txt"},
        {"C:\\PROGRA~1", "c/Program Files"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.path));
        const std::optional<std::string> expected =
            row.hostPath ? std::optional<std::string>(tree.path(*row.hostPath).string())
                         : std::nullopt;
        EXPECT_EQ(m.hostPathOf(row.path), expected);
    }
    EXPECT_EQ(m.errorTrap.lastError, 0);
}

}  // namespace
}  // namespace fileopen::test
