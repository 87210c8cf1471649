// The command line of fileopen against its parser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/fileopencommandline.h"
#include "main/localesetting.h"

namespace fileopen::test {
namespace {

// Checks how fileopen's arguments become a request, output settings and dialog options, or else a
// usage error. Each expected line starts as a default FileopenCommandLine and is altered by with()
// or usageError(). parseFileopenCommandLine runs under a locale chosen first, because titles are
// read in its character set. Good lines are compared as the text describe() makes of them, faulty
// ones by their message alone.
const std::string defaultTitle =
    "Datei \xC3\xB6"
    "ffnen";
// Ends each usage error; usageError() adds it, so the rows give only the part that differs.
const std::string hint = " (try fileopen --help)";

struct FileopenRow {
    std::vector<std::string> arguments;
    FileopenCommandLine expected;
};

// Takes a plain function pointer, so the lambdas in the rows cannot capture anything. Whatever a
// row does not change keeps its default, and the comparison therefore also shows that an option
// has no side effect on the other fields.
FileopenCommandLine with(void (*change)(FileopenCommandLine&)) {
    FileopenCommandLine line;
    change(line);
    return line;
}

FileopenCommandLine usageError(const std::string& message) {
    FileopenCommandLine line;
    line.usageError = message + hint;
    return line;
}

// Puts the fields into one string, so a failed comparison prints both lines in full. A field left
// out here would not be checked by the rows, so a new option needs its place in this text.
std::string describe(const FileopenCommandLine& line) {
    return "request " + std::to_string(static_cast<int>(line.request)) + ", host path " +
           (line.printHostPath ? "1" : "0") + ", print0 " + (line.print0 ? "1" : "0") +
           ", cancel status " + std::to_string(line.cancelStatus) + ", title '" +
           line.dialog.title + "', mask '" + line.dialog.mask + "', DIR '" +
           line.dialog.startDirectory + "', mouse " + (line.dialog.mouse ? "1" : "0") +
           ", terminal colours " + (line.dialog.terminalColours ? "1" : "0") + ", long names " +
           (line.dialog.longNames ? "1" : "0") + ", accessible " +
           (line.dialog.accessible ? "1" : "0") + ", error '" + line.usageError + "'";
}

TEST(FileopenCommandLineTest, OptionsDirectoryAndUsageErrors) {
    // Has to exist before the parser runs and stay until the loop is done, since the titles with
    // Ü, ö and € are read as UTF-8.
    const LocaleSetting utf8("C.UTF-8");
    // Limits are tried from both sides. ABCDEFGH.TXT has exactly 12 characters and passes; one
    // letter more is refused. Titles are counted in characters, not bytes: 40 a's and an ö take 42
    // bytes but count as 41. ABCDEFGHIJK with the byte 9B is within the 12, so that mask is
    // refused for its character and not its length. Arguments are read in order, and --help ends
    // the reading, so the unknown option after it goes unnoticed. A shortened option must be
    // unique: --ho is --host-path, but --h could also be --help.
    const std::vector<FileopenRow> rows = {
        {{}, {}},
        {{"/tmp"}, with([](auto& l) { l.dialog.startDirectory = "/tmp"; })},
        {{"."}, with([](auto& l) { l.dialog.startDirectory = "."; })},
        {{"--", "-dir"}, with([](auto& l) { l.dialog.startDirectory = "-dir"; })},
        {{"/tmp", "-0"}, with([](auto& l) {
             l.dialog.startDirectory = "/tmp";
             // Options are still recognised after the directory; only -- makes what follows a
             // plain argument.
             l.print0 = true;
         })},
        {{"-m", "*.txt"}, with([](auto& l) { l.dialog.mask = "*.TXT"; })},
        {{"-m*.c"}, with([](auto& l) { l.dialog.mask = "*.C"; })},
        {{"--mask=*.txt"}, with([](auto& l) { l.dialog.mask = "*.TXT"; })},
        {{"--mask", "Read-Me?.1"}, with([](auto& l) { l.dialog.mask = "READ-ME?.1"; })},
        {{"--mask=ABCDEFGH.TXT"}, with([](auto& l) { l.dialog.mask = "ABCDEFGH.TXT"; })},
        {{"--mask=ABCDEFGHI.TXT"},
         usageError("the mask 'ABCDEFGHI.TXT' has more than 12 characters")},
        {{"--mask="}, usageError("the mask is empty")},
        {{"-m", "a/b"}, usageError("the mask 'a/b' may hold only letters, digits and . - * ?")},
        {{"-m", "*.t xt"},
         usageError("the mask '*.t xt' may hold only letters, digits and . - * ?")},
        {{"-m", "\xC3\xA4.TXT"},
         usageError("the mask '\xC3\xA4.TXT' may hold only letters, digits and . - * ?")},
        {{"-t", "Textdatei"}, with([](auto& l) { l.dialog.title = "Textdatei"; })},
        {{"--title=\xC3\x9C"
          "bersicht"},
         with([](auto& l) {
             // The title stays in UTF-8 at this stage, just as it was typed. The literal is split
             // because the b and e after the escape would be read as hex digits.
             l.dialog.title =
                 "\xC3\x9C"
                 "bersicht";
         })},
        {{"--title="}, with([](auto& l) { l.dialog.title = ""; })},
        {{"-t", std::string(40, 'a')},
         with([](auto& l) { l.dialog.title = std::string(40, 'a'); })},
        {{"-t", std::string(41, 'a')}, usageError("the title has 41 characters; at most 40 fit")},
        {{"-t", std::string(40, 'a') + "\xC3\xB6"},
         usageError("the title has 41 characters; at most 40 fit")},
        {{"-t", "a\tb"}, usageError("the title holds a control character")},
        {{"-t", "5 \xE2\x82\xAC"},
         usageError("the title holds '\xE2\x82\xAC', which code page 437 lacks")},
        // Bytes the locale cannot read are quoted as '?', never sent to the terminal.
        {{"-t", "bad\xFF"},
         usageError("the title 'bad?' is not in the character set of the locale")},
        {{"-t", "\x1b[2J\xC3"},
         usageError("the title '?[2J?' is not in the character set of the locale")},
        {{"-0"}, with([](auto& l) { l.print0 = true; })},
        {{"--print0"}, with([](auto& l) { l.print0 = true; })},
        {{"-0m*.TXT"}, with([](auto& l) {
             // Short options can share one dash: -0 takes no value, so m is read as the next
             // option, and the rest of the word is its mask.
             l.print0 = true;
             l.dialog.mask = "*.TXT";
         })},
        {{"--host-path"}, with([](auto& l) { l.printHostPath = true; })},
        {{"--no-mouse"}, with([](auto& l) { l.dialog.mouse = false; })},
        {{"--terminal-colours"}, with([](auto& l) { l.dialog.terminalColours = true; })},
        {{"--terminal-colours=1"}, usageError("option '--terminal-colours' takes no value")},
        {{"--long-names"}, with([](auto& l) { l.dialog.longNames = true; })},
        {{"--lo"}, with([](auto& l) { l.dialog.longNames = true; })},
        {{"--accessible"}, with([](auto& l) { l.dialog.accessible = true; })},
        {{"--acc", "--long-names", "-m*.TXT"}, with([](auto& l) {
             // --acc is enough for --accessible, and the three options set their fields
             // independently of each other.
             l.dialog.accessible = true;
             l.dialog.longNames = true;
             l.dialog.mask = "*.TXT";
         })},
        {{"--accessible=yes"}, usageError("option '--accessible' takes no value")},
        {{"--cancel-status=1"}, with([](auto& l) { l.cancelStatus = 1; })},
        {{"--cancel-status", "255"}, with([](auto& l) { l.cancelStatus = 255; })},
        {{"--cancel-status=256"},
         usageError("the cancel status '256' is not a number from 0 to 255")},
        {{"--cancel-status", "-1"},
         usageError("the cancel status '-1' is not a number from 0 to 255")},
        {{"--cancel-status="}, usageError("the cancel status '' is not a number from 0 to 255")},
        {{"--cancel-status=99999999999"},
         usageError("the cancel status '99999999999' is not a number from 0 to 255")},
        {{"-h"}, with([](auto& l) { l.request = Request::Help; })},
        {{"--help"}, with([](auto& l) { l.request = Request::Help; })},
        {{"--help", "--bogus"}, with([](auto& l) { l.request = Request::Help; })},
        {{"--version"}, with([](auto& l) { l.request = Request::Version; })},
        {{"--vers"}, with([](auto& l) { l.request = Request::Version; })},
        {{"--bogus"}, usageError("unknown option '--bogus'")},
        {{"--bogus=1"}, usageError("unknown option '--bogus'")},
        {{"-x"}, usageError("unknown option '-x'")},
        {{"--host-path", "-0x"}, usageError("unknown option '-x'")},
        {{"--help=1"}, usageError("option '--help' takes no value")},
        {{"-m"}, usageError("option '-m' needs a value")},
        {{"--title"}, usageError("option '--title' needs a value")},
        {{"a", "b"}, usageError("more than one directory: 'b'")},
        {{""},
         usageError("DIR is an empty string (name a directory or a file, . for the working "
                    "directory, or leave DIR out to start at the root of the current drive)")},
        {{"--h"}, usageError("option '--h' is ambiguous: it may be --help or --host-path")},
        {{"--h=1"}, usageError("option '--h' is ambiguous: it may be --help or --host-path")},
        {{"--ho"}, with([](auto& l) { l.printHostPath = true; })},
        {{"--he"}, with([](auto& l) { l.request = Request::Help; })},
        // What the user typed is quoted with its control characters shown as '?', so
        // that a usage error cannot send the terminal a control sequence.
        {{"-m", "\x1b[2J"},
         usageError("the mask '?[2J' may hold only letters, digits and . - * ?")},
        {{"-m", "ABCDEFGHIJK\x9b"},
         usageError("the mask 'ABCDEFGHIJK?' may hold only letters, digits and . - * ?")},
        {{"-t",
          "a\xC2\x9B"
          "2J"},
         usageError("the title holds a control character")},
        {{"--cancel-status=\x1b]2;x\a"},
         usageError("the cancel status '?]2;x?' is not a number from 0 to 255")},
        {{"--bo\x1bgus"}, usageError("unknown option '--bo?gus'")},
        {{"a", "b\r"}, usageError("more than one directory: 'b?'")},
    };
    for (const FileopenRow& row : rows) {
        // The program name takes the first place, as in argv, and is not taken for the directory.
        std::vector<std::string> arguments = {"fileopen"};
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
        // The brackets keep an empty argument, or one with blanks, visible in the failure message.
        std::string shown;
        for (const std::string& argument : row.arguments) {
            shown += " [" + argument + "]";
        }
        const FileopenCommandLine line = parseFileopenCommandLine(arguments);
        // After a usage error the other fields are left unchecked, because options read before the
        // fault may already have changed them.
        if (row.expected.usageError.empty()) {
            EXPECT_EQ(describe(line), describe(row.expected)) << "fileopen" << shown;
        } else {
            EXPECT_EQ(line.usageError, row.expected.usageError) << "fileopen" << shown;
        }
    }
}

// The same bytes are parsed under two locales. Each setting has a block of its own, so the first
// one is gone before the second is made.
TEST(FileopenCommandLineTest, TheTitleIsReadInTheLocalesCharacterSet) {
    const std::vector<std::string> arguments = {"fileopen", "--title",
                                                "\xC3\x96"
                                                "ffnen"};
    {
        const LocaleSetting utf8("C.UTF-8");
        const FileopenCommandLine line = parseFileopenCommandLine(arguments);
        // The title must come back byte for byte, still in UTF-8.
        EXPECT_EQ(line.dialog.title, arguments[2]);
        EXPECT_EQ(line.usageError, "");
    }
    {
        // The C locale takes UTF-8, as the README's own example needs.
        const LocaleSetting ascii("C");
        const FileopenCommandLine line = parseFileopenCommandLine(arguments);
        EXPECT_EQ(line.dialog.title, arguments[2]);
        EXPECT_EQ(line.usageError, "");
        EXPECT_EQ(parseFileopenCommandLine({"fileopen", "-t", "Plain"}).dialog.title, "Plain");
        // D6 is Ö in Latin-1, but in UTF-8 it opens a two-byte character and the f after it cannot
        // be the second byte. Even the C locale therefore refuses the title, and the message shows
        // the byte as '?'.
        EXPECT_EQ(parseFileopenCommandLine({"fileopen", "-t",
                                            "\xD6"
                                            "ffnen"})
                      .usageError,
                  "the title '?ffnen' is not in the character set of the locale" + hint);
    }
}

}  // namespace
}  // namespace fileopen::test
