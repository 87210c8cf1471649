// Listings become record files: raw listing lines to 14-byte records, the counts,
// the drive entries, and what the dialog leaves in its record files.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialog/dialog.h"
#include "platform/errortrap.h"
#include "support/dialogrig.h"
#include "support/keys.h"
#include "support/layout.h"

namespace fileopen::test {
namespace {

using Lines = std::vector<std::string>;

// Lines with CR LF after each, as the interpreter writes them.
std::string crlf(const Lines& lines) {
    // A record of twelve characters becomes 14 bytes, an empty line becomes the line end alone,
    // and no lines at all give an empty text.
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// The first list is taken by value, so the shared constants below can be passed in without being
// changed.
Lines joined(Lines lines, const Lines& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// Five lines, two of them empty, come before the first entry; none of them may become a record.
const Lines header = {"", " Volume in drive C is FIXTURE", " Volume Serial Number is 1A2B-3C4D",
                      " Directory of C:\\WORK", ""};
// The name fills the first eight columns and the extension the three after a blank. The two
// closing lines begin with blanks and must give no record.
const Lines workedFiles = {
    "AUTOEXEC BAT         1024 03-05-94   6:20a", "CONFIG   SYS          512 03-05-94   6:20a",
    "README                 40 03-05-94   6:20a", "        3 file(s)           1576 bytes",
    "                         1048576 bytes free"};
// The entry "." has no record among the expected ones, but ".." keeps its own, as it is the way up
// from a subdirectory.
const Lines workedDirectories = {
    ".            <DIR>        03-05-94   6:20a", "..           <DIR>        03-05-94   6:20a",
    "OLD          <DIR>        03-05-94   6:20a", "PROJECT  V2  <DIR>        03-05-94   6:20a",
    "        4 dir(s)         1048576 bytes free"};
// Always twelve characters: the name padded to eight, then a dot and the extension padded to
// three, or four blanks if there is no extension. "CONFIG   SYS" becomes "CONFIG  .SYS".
const Lines workedFileRecords = {"AUTOEXEC.BAT", "CONFIG  .SYS", "README      "};
const Lines workedDirRecords = {"..          ", "OLD         ", "PROJECT .V2 "};
// Padded to twelve characters like the names, so that drive entries have the same record length
// and can follow the directories in one file.
const Lines driveEntriesAC = {"[-A-]       ", "[-C-]       "};
const Lines driveEntriesACD = {"[-A-]       ", "[-C-]       ", "[-D-]       "};

TEST(ConvertListing, RawListingLinesBecomeRecords) {
    struct Case {
        std::string name;
        std::string raw;
        Lines records;
    };
    // Besides ordinary listings, these cover input that ends early: inside the header, in the
    // middle of a line, or before any summary. An empty line among the entries gives an empty
    // record, two bytes long rather than fourteen, and the entry after it must still be converted.
    const std::vector<Case> cases = {
        {"files of the worked example", crlf(joined(header, workedFiles)), workedFileRecords},
        {"directories of the worked example: no \".\"", crlf(joined(header, workedDirectories)),
         workedDirRecords},
        {"a name of eight characters keeps its twelve",
         crlf(joined(header, {"LONGNAME               12 03-05-94   6:20a", "        1 file(s)"})),
         {"LONGNAME    "}},
        {"a root lists no \".\" and \"..\"",
         crlf(joined(header, {"OLD          <DIR>        03-05-94   6:20a", "        1 dir(s)"})),
         {"OLD         "}},
        {"a root without subdirectories", crlf(joined(header, {"        0 dir(s)"})), {}},
        {"nothing matched: the header alone", crlf(header), {}},
        {"a listing shorter than its header", crlf({"", " Volume in drive C is FIXTURE", ""}), {}},
        {"a header cut off without a line end", "\r\n Volume in drive C is FIXTURE\r\n Vol", {}},
        {"an empty listing file", "", {}},
        {"the last entry without a summary line",
         crlf(joined(header, {"A        TXT            1 03-05-94   6:20a"})),
         {"A       .TXT"}},
        {"an empty entry line does not stop the conversion",
         crlf(joined(header, {"A        TXT            1 03-05-94   6:20a", "",
                              "B        TXT            1 03-05-94   6:20a", "        2 file(s)"})),
         {"A       .TXT", "", "B       .TXT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogRig rig;
        DosServices& dos = rig.services();
        rig.tree.writeFile("c/TMP/RAW.TXT", c.raw);
        // Cleared first, so that the check at the end sees only errors from opening, converting
        // and closing. Reading beyond the end of a short listing would show up there.
        dos.errorTrap.lastError = 0;
        const auto raw = dos.openForReading("C:\\TMP\\RAW.TXT");
        const auto records = dos.openForWriting("C:\\TMP\\RECORDS.TXT");
        // Both handles are dereferenced below, so a failed open has to end the test here.
        ASSERT_TRUE(raw && records);
        convertListing(dos, *raw, *records);
        // The test opened both files and closes both itself, before it reads the records back from
        // the host.
        dos.closeFile(*raw);
        dos.closeFile(*records);
        EXPECT_EQ(rig.tree.readFile("c/TMP/RECORDS.TXT"), crlf(c.records));
        EXPECT_EQ(dos.errorTrap.lastError, 0);
    }
}

// The record files of the two listings and their counts, as one rebuild makes them
// in the working directory it finds.
TEST(BuildRecordFiles, RecordsCountsAndDriveEntries) {
    struct Case {
        std::string name;
        std::string workingDirectory;  // host, relative to the fixture
        std::string mask;
        std::string driveLetters;
        Lines fileRecords;
        Lines dirRecords;
    };
    // The mask narrows the files only: with *.SYS or *.XYZ the directory records stay the same. In
    // a root there is no "..", and the drive entries come last in each case.
    const std::vector<Case> cases = {
        {"the worked example", "c/WORK", "*.*", "AC", workedFileRecords,
         joined(workedDirRecords, driveEntriesAC)},
        {"a mask that one file matches",
         "c/WORK",
         "*.SYS",
         "AC",
         {"CONFIG  .SYS"},
         joined(workedDirRecords, driveEntriesAC)},
        {"a mask that nothing matches",
         "c/WORK",
         "*.XYZ",
         "AC",
         {},
         joined(workedDirRecords, driveEntriesAC)},
        {"the root of C",
         "c",
         "*.*",
         "ACD",
         {},
         joined({"TMP         ", "WORK        "}, driveEntriesACD)},
        {"a root without subdirectories", "d", "*.*", "ACD", {"NOTE    .TXT"}, driveEntriesACD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogRig rig;
        for (const char* file :
             {"c/WORK/AUTOEXEC.BAT", "c/WORK/CONFIG.SYS", "c/WORK/README", "d/NOTE.TXT"}) {
            rig.tree.writeFile(file, "x");
        }
        rig.tree.makeDirectory("c/WORK/OLD");
        rig.tree.makeDirectory("c/WORK/PROJECT.V2");
        rig.workingDirectory = rig.tree.path(c.workingDirectory).string();
        // The drive entries follow from these letters: "AC" gives [-A-] and [-C-], with no entry
        // for D.
        rig.services().setDriveLetters(c.driveLetters);
        std::string title = "T";
        // The case is const, so the dialog is given a local copy of the mask, which is declared
        // before the dialog and so outlives it.
        std::string mask = c.mask;
        Dialog dialog{rig.console(), rig.services(), title, mask};
        // buildRecordFiles is called directly here, so the test names the four files itself: the
        // first two receive the file and directory records, the last two hold the raw listings in
        // between.
        dialog.tempFiles = {"C:\\TMP\\dummy1.tmp", "C:\\TMP\\dummy2.tmp", "C:\\TMP\\dummy3.tmp",
                            "C:\\TMP\\dummy4.tmp"};
        // Connected before the rebuild, so that text the interpreter writes lands on the rig's
        // screen, where the loop at the end looks for it.
        rig.dos().setScreenOutput(
            [&rig](std::string_view text) { rig.console().writeCommandOutput(text); });
        buildRecordFiles(dialog);

        EXPECT_EQ(rig.tree.readFile("c/TMP/dummy1.tmp"), crlf(c.fileRecords));
        EXPECT_EQ(rig.tree.readFile("c/TMP/dummy2.tmp"), crlf(c.dirRecords));
        EXPECT_EQ(dialog.fileCount, static_cast<std::int64_t>(c.fileRecords.size()));
        // The count includes the drive entries: for the worked example 3 directories and 2 drives
        // make 5.
        EXPECT_EQ(dialog.dirCount, static_cast<std::int64_t>(c.dirRecords.size()));
        EXPECT_FALSE(rig.tree.exists("c/TMP/dummy3.tmp")) << "raw file listing deleted";
        EXPECT_FALSE(rig.tree.exists("c/TMP/dummy4.tmp")) << "raw directory listing deleted";
        // Whatever the interpreter wrote landed in cells of equal colours.
        for (int row = 1; row <= screenRows; ++row) {
            for (int column = 1; column <= screenColumns; ++column) {
                const Cell& cell = rig.screen().cell(row, column);
                // A blank shows no character whatever its colours, so only other characters need
                // text and background to be equal.
                if (cell.character != ' ') {
                    EXPECT_EQ(cell.text, cell.background)
                        << "visible '" << cell.character << "' at " << row << "," << column;
                }
            }
        }
    }
}

// The same through the whole dialog: its record files while it waits for a key,
// and the panes drawn from them.
TEST(ListingDialog, RecordFilesOfFixtureDirectories) {
    struct Case {
        std::string name;
        std::function<void(DialogRig&)> prepare;
        // None of these key lists ends the dialog. The keys run out while it waits for the next
        // one, which leaves its record files and panes in place to be examined.
        std::vector<std::string> keys;
        Lines fileRecords;
        Lines dirRecords;
    };
    const std::vector<Case> cases = {
        {"the worked example: 42 and 70 bytes",
         [](DialogRig& rig) {
             for (const char* file : {"AUTOEXEC.BAT", "CONFIG.SYS", "README"}) {
                 rig.tree.writeFile(std::string("c/WORK/") + file, "x");
             }
             rig.tree.makeDirectory("c/WORK/OLD");
             rig.tree.makeDirectory("c/WORK/PROJECT.V2");
             // Replaces the rig's drives with C alone, which is why this case expects entries for
             // A and C but not for D.
             rig.drives = {{'C', rig.tree.path("c").string()}};
         },
         // The root lists TMP, WORK: Tab (no files at the root) and Down reach WORK.
         {keys::tab, keys::down, keys::enter},
         workedFileRecords,
         joined(workedDirRecords, driveEntriesAC)},
        {"a name of eight characters keeps its twelve",
         [](DialogRig& rig) { rig.tree.writeFile("c/LONGNAME"); },
         {},
         {"LONGNAME    "},
         joined({"TMP         "}, driveEntriesACD)},
        {"a root without subdirectories: drive entries only",
         [](DialogRig& rig) { rig.tree.writeFile("d/NOTE.TXT"); },
         // The root of C lists TMP and the drives; End reaches [-D-].
         {keys::tab, keys::end, keys::enter},
         {"NOTE    .TXT"},
         driveEntriesACD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogRig rig;
        // Has to come before the run, as it creates the files and sets the drives that the dialog
        // finds when it opens.
        c.prepare(rig);
        rig.run(c.keys);
        const std::string scratch = rig.scratchDirectory();
        ASSERT_NE(scratch, "");
        const std::string fileRecords = rig.tree.readFile(scratch + "/dummy1.tmp");
        const std::string dirRecords = rig.tree.readFile(scratch + "/dummy2.tmp");
        EXPECT_EQ(fileRecords, crlf(c.fileRecords));
        EXPECT_EQ(dirRecords, crlf(c.dirRecords));
        // Twelve characters and CR LF for each record: 3 files make 42 bytes, and 3 directories
        // with 2 drives make 70.
        EXPECT_EQ(fileRecords.size(), 14 * c.fileRecords.size());
        EXPECT_EQ(dirRecords.size(), 14 * c.dirRecords.size());
        const std::string blank(layout::entryWidth, ' ');
        // Goes over all rows of the panes, so rows beyond the last record are checked to be blank.
        // That holds for the file pane only while each case lists at least one file, since an
        // empty pane shows a message instead.
        for (std::size_t i = 0; i < layout::paneRows; ++i) {
            const int row = layout::firstPaneRow + static_cast<int>(i);
            EXPECT_EQ(rig.text(row, layout::filePaneColumn, layout::entryWidth),
                      i < c.fileRecords.size() ? c.fileRecords[i] : blank)
                << "file pane row " << row;
            EXPECT_EQ(rig.text(row, layout::dirPaneColumn, layout::entryWidth),
                      i < c.dirRecords.size() ? c.dirRecords[i] : blank)
                << "directory pane row " << row;
        }
    }
}

}  // namespace
}  // namespace fileopen::test
