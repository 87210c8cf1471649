// The temporary directory the scratch directory goes in: which one, and what is
// refused before anything is drawn, with the variable as the user set it, why and
// what to do.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dialog/dialog.h"
#include "fileopen/errors.h"
#include "support/dialogrig.h"

namespace fileopen::test {
namespace {

namespace fs = std::filesystem;

// Begins the refusals that concern the temporary directory itself; those about a drive's own
// directory start with the name of the drive table instead. Being a plain pointer, it can only be
// joined with + to a std::string, hence the conversions in the tables below.
constexpr const char* prefix = "cannot create a private scratch directory in ";
constexpr const char* usualFix = " (set TEMP to a writable directory on one of the drives)";

// The message checkTempDirectory refuses with, "" when it takes the directory.
std::string refusal(DialogRig& rig, const std::string& driveTable = "DOSDRIVES") {
    // Only Error counts as a refusal. An exception of another type leaves this function and fails
    // the test.
    try {
        // The last argument is the name by which messages call the source of the drives, either
        // DOSDRIVES or the drive table given in code.
        checkTempDirectory(dosServices(rig.dos()), "*.*", driveTable);
    } catch (const Error& failure) {
        return failure.what();
    }
    return "";
}

// The 10 levels of c/ZZZZZZZZ/...: a DOS path of 92 characters.
// The text with each @ replaced by the fixture's root.
std::string withRoot(std::string text, const std::string& root) {
    // The search goes on behind the inserted root, so an @ inside the root itself is not replaced
    // again and the loop ends. With the root /x, TEMP=@/c becomes TEMP=/x/c and the search resumes
    // at position 7.
    for (std::size_t at = text.find('@'); at != std::string::npos;
         at = text.find('@', at + root.size())) {
        text.replace(at, 1, root);
    }
    return text;
}

// Returns a path relative to the fixture: 1 + 10 * 9 = 91 characters, which is past the 80 that
// the refusal message allows. Each level is eight letters and so fits a DOS name without being
// shortened.
std::string deepDirectory() {
    std::string path = "c";
    for (int level = 0; level < 10; ++level) {
        path += "/ZZZZZZZZ";
    }
    return path;
}

TEST(ScratchDir, ATempDirectoryOthersMaySwapItInIsRefused) {
    struct Case {
        fs::perms mode;
        std::string refusedAs;  // the mode the message shows; "" when it is taken
    };
    // A directory is refused when group or others may write to it and the sticky bit is missing.
    // Group write alone is enough (0770), as is write for others (0703). With the sticky bit even
    // full access passes, and so do modes where only the owner may write.
    const std::vector<Case> cases = {
        {fs::perms::all, "0777"},
        {fs::perms::owner_all | fs::perms::group_all, "0770"},
        {fs::perms::owner_all | fs::perms::others_write | fs::perms::others_exec, "0703"},
        {fs::perms::all | fs::perms::sticky_bit, ""},
        {fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
             fs::perms::others_read | fs::perms::others_exec,
         ""},
        {fs::perms::owner_all, ""},
    };
    // The message for TEMP=`value`, the host directory `pub`, named as `it`.
    auto refusedWith = [](const std::string& value, const std::string& it, const std::string& pub,
                          const std::string& mode) {
        // The inner parentheses make a std::string first; without them two plain pointers would be
        // added.
        return prefix + ("TEMP=" + value) + ": others may write to " + it + " (mode " + mode +
               ") and it has no sticky bit, so they could swap the scratch directory (chmod +t " +
               pub + ", or set TEMP to a directory only you can write to)";
    };
    for (const Case& c : cases) {
        // The same directory as a host path and in DOS form.
        for (const bool dosForm : {false, true}) {
            DialogRig rig;
            const std::string pub = rig.tree.makeDirectory("c/PUB").string();
            // Sets the complete mode, so the result does not depend on the mode the directory was
            // created with.
            fs::permissions(pub, c.mode);
            rig.environment["TEMP"] = dosForm ? "C:\\PUB" : pub;
            // With TEMP in DOS form the message names the host directory, as C:\PUB does not show
            // which one is meant. With a host path, which is already in the message, it just says
            // "it". The chmod advice uses the host path both times.
            const std::string expected = dosForm ? refusedWith("C:\\PUB", pub, pub, c.refusedAs)
                                                 : refusedWith(pub, "it", pub, c.refusedAs);
            // For a mode that is taken the expected text is empty, and the message built above
            // goes unused. The trace prints the mode in decimal, so 0777 appears as 511.
            EXPECT_EQ(refusal(rig), c.refusedAs.empty() ? "" : expected)
                << static_cast<unsigned>(c.mode) << (dosForm ? " in DOS form" : "");
        }
    }
}

TEST(ScratchDir, EachRefusalNamesTheVariableAsSetAndTheFix) {
    struct Case {
        std::string name;
        // An empty optional leaves the variable unset, which is how a case chooses the variable
        // the message has to name.
        std::optional<std::string> temp, tmp, tmpdir;  // relative to the fixture when "@..."
        std::string message;                           // with @ for the fixture's root
        std::string driveTable = "DOSDRIVES";
    };
    // TEMP on none of the drives is refused, while TMPDIR on none of them is accepted in the last
    // case, because the scratch directory then falls back to C:\.
    const std::vector<Case> cases = {
        {"a missing host directory", "@/c/GONE", std::nullopt, std::nullopt,
         prefix + std::string("TEMP=@/c/GONE: no such directory") + usualFix},
        {"TMP when TEMP is not set", std::nullopt, "@/c/GONE", std::nullopt,
         prefix + std::string("TMP=@/c/GONE: no such directory") + usualFix},
        {"TEMP's default from TMPDIR", std::nullopt, std::nullopt, "@/c/GONE",
         prefix + std::string("TMPDIR=@/c/GONE: no such directory (set TMPDIR or TEMP to a "
                              "writable directory on one of the drives)")},
        {"a file", "@/c/FILE.TXT", std::nullopt, std::nullopt,
         prefix + std::string("TEMP=@/c/FILE.TXT: not a directory") + usualFix},
        {"on none of the drives", "@/elsewhere", std::nullopt, std::nullopt,
         prefix + std::string("TEMP=@/elsewhere: it lies on none of the drives (set TEMP to a "
                              "writable directory on one of the drives, or add a drive for it "
                              "to DOSDRIVES)")},
        {"a drive that is not there", "Q:\\TMP", std::nullopt, std::nullopt,
         prefix + std::string("TEMP=Q:\\TMP: there is no drive Q:") + usualFix},
        {"a host path too long in DOS form", "@/" + deepDirectory(), std::nullopt, std::nullopt,
         prefix + ("TEMP=@/" + deepDirectory()) +
             ": its DOS path is 93 characters long, and the dialog's command lines leave room "
             "for 80 (set TEMP to a directory with a shorter DOS path)"},
        {"a drive whose directory is missing", "E:\\TMP", std::nullopt, std::nullopt,
         "DOSDRIVES: drive E: is @/gone, which does not exist (create it, or map E: to a "
         "directory that exists)"},
        {"the same in a drive table given in code", "E:\\TMP", std::nullopt, std::nullopt,
         "drive table: drive E: is @/gone, which does not exist (create it, or map E: to a "
         "directory that exists)",
         "drive table"},
        {"a drive whose directory is a file", "F:\\TMP", std::nullopt, std::nullopt,
         "DOSDRIVES: drive F: is @/c/FILE.TXT, which is not a directory (map F: to a "
         "directory)"},
        {"a DOS path of a drive whose directory is a file", "F:\\", std::nullopt, std::nullopt,
         "DOSDRIVES: drive F: is @/c/FILE.TXT, which is not a directory (map F: to a "
         "directory)"},
        {"TEMP in DOS form", "C:\\TMP", std::nullopt, std::nullopt, ""},
        {"TMPDIR on no drive: C:\\", std::nullopt, std::nullopt, "@/elsewhere", ""},
    };
    for (const Case& c : cases) {
        DialogRig rig;
        const std::string root = rig.tree.root().string();
        const auto inFixture = [&root](const std::string& text) { return withRoot(text, root); };
        rig.tree.writeFile("c/FILE.TXT");
        rig.tree.makeDirectory("elsewhere");
        rig.tree.makeDirectory(deepDirectory());
        rig.drives.push_back({'E', root + "/gone"});
        rig.drives.push_back({'F', root + "/c/FILE.TXT"});
        // A TEMP left in the rig's environment would be used before TMP and TMPDIR, and the cases
        // for those two would not test them.
        rig.environment.erase("TEMP");
        for (const auto& [variable, value] :
             {std::pair{"TEMP", c.temp}, std::pair{"TMP", c.tmp}, std::pair{"TMPDIR", c.tmpdir}}) {
            if (value) {
                // Values without an @, such as Q:\TMP, pass through unchanged.
                rig.environment[variable] = inFixture(*value);
            }
        }
        EXPECT_EQ(refusal(rig, c.driveTable), inFixture(c.message)) << c.name;
    }
}

// Without TEMP and TMP, and with TMPDIR or /tmp on none of the drives, the
// scratch directory goes to C:\: drives without a C:, or a C: that is not a
// directory, are named with what led there.
TEST(ScratchDir, TheFallbackCNamesWhatLedToIt) {
    struct Case {
        std::string name;
        // Letters with directories relative to the fixture's root. They are the only drives of the
        // case, and their order is also the order in the DOSDRIVES text.
        std::vector<std::pair<char, std::string>> drives;  // fixture directories
        std::optional<std::string> tmpdir;
        std::string message;  // with @ for the fixture's root
        std::string driveTable = "DOSDRIVES";
    };
    const std::string noC = prefix + std::string("C:\\: TEMP and TMP are not set, ");
    // The quoted DOSDRIVES=D=@/d has to match the text the loop below builds for a case whose
    // single drive is D.
    const std::string onNone =
        " lies on none of the drives of DOSDRIVES=D=@/d, and there is no drive C: for the "
        "fallback C:\\ (set TMPDIR or TEMP to a writable directory on one of the drives, or give "
        "DOSDRIVES a drive C:)";
    // When TMPDIR is unset or not an absolute path, /tmp takes its place, and the message gives
    // the reason in brackets. In the last two cases C: is in the table but unusable, so the
    // message is about that drive and does not mention TMPDIR.
    const std::vector<Case> cases = {
        {"TMPDIR not set", {{'D', "d"}}, std::nullopt, noC + "/tmp (TMPDIR is not set)" + onNone},
        {"TMPDIR relative",
         {{'D', "d"}},
         "tmp",
         noC + "/tmp (TMPDIR=tmp is not an absolute path)" + onNone},
        {"TMPDIR on no drive", {{'D', "d"}}, "@/elsewhere", noC + "TMPDIR=@/elsewhere" + onNone},
        {"a drive table given in code",
         {{'D', "d"}},
         std::nullopt,
         noC + "/tmp (TMPDIR is not set) lies on none of the drives of the drive table, and there "
               "is no drive C: for the fallback C:\\ (set TMPDIR or TEMP to a writable directory "
               "on one of the drives, or give the drive table a drive C:)",
         "drive table"},
        {"C: a file",
         {{'C', "c/FILE.TXT"}, {'D', "d"}},
         std::nullopt,
         "DOSDRIVES: drive C: is @/c/FILE.TXT, which is not a directory (map C: to a directory)"},
        {"C: missing",
         {{'C', "gone"}, {'D', "d"}},
         std::nullopt,
         "DOSDRIVES: drive C: is @/gone, which does not exist (create it, or map C: to a "
         "directory that exists)"},
    };
    for (const Case& c : cases) {
        DialogRig rig;
        const std::string root = rig.tree.root().string();
        const auto inFixture = [&root](const std::string& text) { return withRoot(text, root); };
        rig.tree.writeFile("c/FILE.TXT");
        rig.tree.makeDirectory("elsewhere");
        // Removes the rig's own drives. Its C: would otherwise serve as the fallback and nothing
        // would be refused.
        rig.drives.clear();
        std::string dosdrives;
        for (const auto& [letter, directory] : c.drives) {
            std::string hostDirectory = root;
            hostDirectory.append("/").append(directory);
            // Puts a semicolon before each entry but the first. With the root /x, the case of the
            // missing C: gives C=/x/gone;D=/x/d.
            dosdrives.append(dosdrives.empty() ? "" : ";").append(1, letter).append("=");
            dosdrives.append(hostDirectory);
            // The string is moved away here, so it has to be added to the DOSDRIVES text before
            // this line.
            rig.drives.push_back({letter, std::move(hostDirectory)});
        }
        rig.environment.erase("TEMP");
        // The message quotes this variable, while the drives themselves are set in rig.drives;
        // both are filled in the same loop so that they agree.
        rig.environment["DOSDRIVES"] = dosdrives;
        if (c.tmpdir) {
            rig.environment["TMPDIR"] = inFixture(*c.tmpdir);
        }
        EXPECT_EQ(refusal(rig, c.driveTable), inFixture(c.message)) << c.name;
    }
}

TEST(ScratchDir, ARefusedTempDirectoryIsLeftAsItWas) {
    DialogRig rig;
    // Gives the directory mode 0777 without the sticky bit, one of the modes that are refused.
    fs::permissions(rig.tree.path("c/TMP"), fs::perms::all);
    rig.tree.writeFile("c/A.TXT");
    EXPECT_THROW(rig.run({}), ScratchDirectoryError);
    // The refusal has to come before anything is created in the directory, not be followed by a
    // cleanup that might miss something.
    EXPECT_TRUE(fs::is_empty(rig.tree.path("c/TMP")));
    // The screen text begins with a line break and ends each row with one, and blank rows come out
    // empty. A screen on which nothing was drawn is therefore screenRows + 1 line breaks.
    EXPECT_EQ(screenText(rig.screen(), wholeScreen), std::string(screenRows + 1, '\n'))
        << "a blank screen";
}

}  // namespace
}  // namespace fileopen::test
