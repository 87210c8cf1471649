/*
 * Keeps a table of awkward host names, creates them in a fixture tree, and judges the text that
 * comes out of a program that met them. The checks never throw for a bad format: they describe it
 * in words. checkListing gathers its findings in one problems list, which its helpers for line
 * splitting and entry lines also append to, so one bad line does not hide the next. controlCellOf
 * and terminalTextProblem instead stop at the first offence and return "" when there is none.
 * recordOf and selectedNameOf rebuild from an entry line the texts that a test expects of the
 * dialog.
 */
#include "support/hostilenames.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "fileopen/cp437.h"
#include "platform/utf8.h"

namespace fileopen::test {

namespace {

std::string repeated(std::string_view text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

// Two digits at least, so 7 gives "0x07"; the longest result, such as "0x9B", is four characters
// and the closing zero, well within the buffer.
std::string hexByte(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

// Splits only at the pair CR LF, so a lone CR or LF stays inside its line for the caller to find.
// A closing CR LF adds no empty line after it, and empty text gives no lines at all. An
// unterminated last line is reported but still returned, so that its contents are checked too.
std::vector<std::string> crlfLinesOf(const std::string& text, std::vector<std::string>& problems) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            problems.push_back("the last line has no CR LF");
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// For empty or all-blank text find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
// text is erased.
std::string trimmedRight(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// A field of an entry line: characters, then only blanks up to its end.
bool isPaddedField(std::string_view field) {
    // "AB      " passes and "A B     " does not, because a character follows the first blank. A
    // field without blanks passes, and so does one of blanks only; the caller must refuse that
    // where a name is required.
    const std::size_t blank = field.find(' ');
    return blank == std::string_view::npos ||
           field.find_first_not_of(' ', blank) == std::string_view::npos;
}

void checkEntryLine(const std::string& line, ListingCheck& check) {
    const std::string prefix = "entry line \"" + line + "\": ";
    // The fixed columns below are read without further checks, and substr would throw on a line
    // too short to reach column 10, so such a line is reported and gives no entry.
    if (line.size() < 12) {
        check.problems.push_back(prefix + "shorter than 12 characters");
        return;
    }
    if (line[8] != ' ') {
        check.problems.push_back(prefix + "column 9 is not a blank");
    }
    const std::string name = line.substr(0, 8);
    const std::string extension = line.substr(9, 3);
    // An extension may be wholly blank, but a name may not begin with a blank, which also rules
    // out a name of blanks only.
    if (!isPaddedField(name) || !isPaddedField(extension) || name.front() == ' ') {
        check.problems.push_back(prefix + "name or extension not padded with blanks");
    }
    // The entry is recorded even when its columns were faulted above, so the entries still match
    // the listing line by line. "README   TXT" gives the name README and the extension TXT, hence
    // README.TXT; with a blank extension no dot is added.
    ListingEntry entry{line, trimmedRight(name)};
    if (const std::string ext = trimmedRight(extension); !ext.empty()) {
        entry.dosName += "." + ext;
    }
    check.entries.push_back(std::move(entry));
}

}  // namespace

const std::vector<HostileName>& hostileNames() {
    // Built once, at the first call, so the returned reference stays valid for later callers. Some
    // literals are split in two because a hex escape takes every hex digit that follows: unsplit,
    // "\x9b" would swallow the "31" after it. The 255-byte rows are counted exactly: 251 + 4 for
    // the extension, and 127 * 2 + 1 for the two-byte characters. A row must hold neither a slash
    // nor a zero byte, which no host file name can contain.
    static const std::vector<HostileName> rows = {
        {"file: a newline", "line\nbreak.txt", false},
        {"file: ESC and a clear-screen sequence", "esc\x1b[2J\x1b[H.txt", false},
        {"file: ESC and a title sequence", "title\x1b]0;owned\x07.txt", false},
        {"file: other C0 controls", "ctl\x01\x07\x08\x09\x0d\x1a.txt", false},
        {"file: DEL", "del\x7f.txt", false},
        {"file: a C1 CSI in UTF-8",
         "csi\xc2\x9b"
         "31m.txt",
         false},
        {"file: a raw C1 CSI byte",
         "raw\x9b"
         "31m.txt",
         false},
        {"file: invalid UTF-8", "bad\xff\xfe\xc0\xaf.txt", false},
        {"file: a UTF-8 sequence cut short", "cut\xe2\x82", false},
        {"file: 255 bytes", std::string(255, 'f'), false},
        {"file: 255 bytes with an extension", std::string(251, 'g') + ".txt", false},
        {"file: 255 bytes of two-byte characters", repeated("\xc3\xa9", 127) + "h", false},
        {"file: blanks only", "   ", false},
        {"file: one blank", " ", false},
        {"file: a leading dot", ".profile", false},
        {"file: leading dots", "...dots", false},
        {"file: dots only", "...", false},
        {"file: a trailing dot", "trail.", false},
        {"file: trailing dots after an extension", "trail.txt..", false},
        {"file: folds to README.TXT (upper case)", "README.TXT", false},
        {"file: folds to README.TXT (mixed case)", "Readme.txt", false},
        {"file: folds to README.TXT (lower case)", "readme.TXT", false},
        {"file: long name sharing a basis (1)", "longname1.txt", false},
        {"file: long name sharing a basis (2)", "longname2.txt", false},
        {"file: device CON", "CON", false},
        {"file: device nul, lower case", "nul", false},
        {"file: device AUX with an extension", "AUX.txt", false},
        {"file: device prn with an extension", "prn.log", false},
        {"file: device COM1", "COM1", false},
        {"file: device lpt1 with an extension", "lpt1.txt", false},
        {"file: a redirection", "a>b", false},
        {"file: a redirection to a file", "x >EVIL.TXT", false},
        {"file: an appending redirection", "y>>APPEND.TXT", false},
        {"file: an input redirection", "<in", false},
        {"file: a pipe into a command", "pipe|DIR", false},
        {"file: quotes", "\"quoted\"", false},
        {"file: a blank inside", "two words.txt", false},
        {"file: a leading blank", " leading", false},
        {"file: a trailing blank", "trailing ", false},
        {"file: comma and semicolon", "semi;colon,comma.txt", false},
        {"file: wildcards", "what*ques?.txt", false},
        {"file: double-width characters",
         "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe3\x83\x95\xe3\x82\xa1"
         "\xe3\x82\xa4\xe3\x83\xab.txt",
         false},
        {"file: fullwidth letters", "\xef\xbc\xa1\xef\xbc\xa2\xef\xbc\xa3.txt", false},
        {"directory: a newline", "dir\nnewline", true},
        {"directory: ESC and a colour sequence", "dir\x1b[31mred", true},
        {"directory: ESC and a title sequence", "dir\x1b]0;title\x07", true},
        {"directory: a C1 CSI in UTF-8", "dir\xc2\x9b", true},
        {"directory: invalid UTF-8", "dir\xff bad", true},
        {"directory: 255 bytes", std::string(255, 'D'), true},
        {"directory: blanks only", "  ", true},
        {"directory: a leading dot", ".hidden dir", true},
        {"directory: a trailing dot", "dirdot.", true},
        {"directory: folds to FOLDER (upper case)", "FOLDER", true},
        {"directory: folds to FOLDER (mixed case)", "Folder", true},
        {"directory: folds to FOLDER (lower case)", "folder", true},
        {"directory: device NUL", "NUL", true},
        {"directory: device lpt1, lower case", "lpt1", true},
        {"directory: device COM1 with an extension", "com1.d", true},
        {"directory: a redirection", "cd >EVIL", true},
        {"directory: a pipe", "a|b", true},
        {"directory: an input redirection", "<c", true},
        {"directory: quotes", "\"q\"", true},
        {"directory: a blank inside", "sub dir", true},
        {"directory: a comma", "comma,dir", true},
        {"directory: a semicolon", "semi;dir", true},
        {"directory: double-width characters", "\xe8\xb3\x87\xe6\x96\x99", true},
    };
    return rows;
}

// The description differs from row to row, so the contents tell which host file was really read,
// even among names that fold to the same 8.3 name.
std::string hostileContents(const HostileName& row) {
    return "contents of " + row.what;
}

// The host file system must tell upper from lower case and accept arbitrary bytes in names;
// otherwise rows such as README.TXT and Readme.txt would land on one file.
void makeHostileNames(const FixtureTree& tree, const std::string& directory) {
    for (const HostileName& row : hostileNames()) {
        if (row.isDirectory) {
            tree.makeDirectory(directory + "/" + row.hostName);
        } else {
            tree.writeFile(directory + "/" + row.hostName, hostileContents(row));
        }
    }
}

ListingCheck checkListing(const std::string& listing) {
    ListingCheck check;
    // CR and LF are let through here because only their pairing matters; those outside a CR LF
    // pair are caught once the lines are split.
    for (const unsigned char byte : listing) {
        if (byte != '\r' && byte != '\n' && !isPrintableCp437(byte)) {
            check.problems.push_back("the listing holds the control byte " + hexByte(byte));
        }
    }
    const std::vector<std::string> lines = crlfLinesOf(listing, check.problems);
    for (const std::string& line : lines) {
        if (line.find_first_of("\r\n") != std::string::npos) {
            check.problems.push_back("a line holds a lone CR or LF: \"" + line + "\"");
        }
    }
    if (lines.size() < 5) {
        check.problems.push_back("fewer than five header lines");
        return check;
    }
    check.header.assign(lines.begin(), lines.begin() + 5);
    if (!lines[0].empty() || !lines[4].empty()) {
        check.problems.push_back("header lines 1 and 5 are not empty");
    }
    for (int i = 1; i <= 3; ++i) {
        if (lines[i].empty() || lines[i].front() != ' ' ||
            lines[i].find(',') != std::string::npos) {
            check.problems.push_back("header line " + std::to_string(i + 1) +
                                     " does not begin with a blank or holds a comma: \"" +
                                     lines[i] + "\"");
        }
    }
    // The first character decides the section: entries run until a line that is empty or begins
    // with a blank, and all lines from there on are taken as summary. An entry line that comes
    // after the summary has begun is therefore reported as a problem and not added to the entries.
    std::size_t i = 5;
    for (; i < lines.size() && !lines[i].empty() && lines[i].front() != ' '; ++i) {
        checkEntryLine(lines[i], check);
    }
    if (i < lines.size() && lines[i].empty()) {
        check.problems.push_back("an empty line among the entries");
    }
    // i still at 5 means that no entry line was read, and then nothing may follow the header.
    if (i == 5 && i < lines.size()) {
        check.problems.push_back("summary lines without entries");
    }
    for (; i < lines.size(); ++i) {
        if (lines[i].empty() || lines[i].front() != ' ') {
            check.problems.push_back("summary line \"" + lines[i] +
                                     "\" does not begin with a blank");
        }
    }
    return check;
}

// Column 9 becomes the dot only when something stands beyond column 8: "README   TXT" turns into
// "README  .TXT", while "FOLDER" padded to 12 characters keeps its blanks.
std::string recordOf(const std::string& line) {
    std::string text = line.substr(0, 12);
    if (trimmedRight(text).size() > 8) {
        text[8] = '.';
    }
    return text;
}

// Only the blanks of the first eight characters go: "README  .TXT" gives "README.TXT", but a
// 12-character record without an extension keeps its last four blanks, so FOLDER comes back with
// four blanks behind it.
std::string selectedNameOf(const std::string& line) {
    const std::string record = recordOf(line);
    return trimmedRight(record.substr(0, 8)) + (record.size() > 8 ? record.substr(8, 4) : "");
}

// Bytes from 0x80 up count as printable, since code page 437 has characters there. 0x9B passes
// here, although the same value as a Unicode code point is a control that characterStep refuses.
bool isPrintableCp437(unsigned char byte) {
    return byte >= 0x20 && byte != 0x7F;
}

bool isPrintableCp437(std::string_view text) {
    return std::ranges::all_of(
        text, [](char byte) { return isPrintableCp437(static_cast<unsigned char>(byte)); });
}

// Scans in reading order, row by row with 1-based positions, so the cell reported is the topmost
// and, within its row, the leftmost.
std::string controlCellOf(const TextScreen& screen) {
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            const unsigned char byte = screen.cell(row, column).character;
            if (!isPrintableCp437(byte)) {
                return "row " + std::to_string(row) + " column " + std::to_string(column) + ": " +
                       hexByte(byte);
            }
        }
    }
    return "";
}

namespace {

// One step through terminal output: how far it reaches, or what is wrong there.
struct TextStep {
    // At least 1 whenever problem is empty; terminalTextProblem advances by it and would loop for
    // ever on a zero without a problem.
    std::size_t length = 0;
    std::string problem;
};

// A CSI sequence: ESC [, parameters and intermediate-free final byte.
TextStep csiStep(std::string_view text) {
    // The caller has already seen the ESC at index 0. A title sequence, ESC followed by "]", is
    // refused here.
    if (text.size() < 2 || text[1] != '[') {
        return {0, "ESC that does not begin a CSI sequence"};
    }
    std::size_t end = 2;
    while (end < text.size() &&
           ((text[end] >= '0' && text[end] <= '9') || text[end] == ';' || text[end] == '?')) {
        ++end;
    }
    // ESC "[31m" stops at index 4 on "m" and has length 5. A byte outside 0x40 to 0x7E fails, as
    // does the end of the text; bytes from 0x80 up fail whether char is signed or not, being
    // either negative or too large.
    if (end >= text.size() || text[end] < 0x40 || text[end] > 0x7E) {
        return {0, "an unfinished CSI sequence"};
    }
    return {end + 1, ""};
}

// One printable character, in UTF-8 or in ASCII.
TextStep characterStep(std::string_view text, bool utf8) {
    const auto byte = static_cast<unsigned char>(text[0]);
    if (!utf8) {
        if (byte < 0x20 || byte >= 0x7F) {
            return {0, "the byte " + hexByte(byte) + " in ASCII text"};
        }
        return {1, ""};
    }
    // The length is compared with what remains before the decoding because substr would silently
    // shorten the piece. After "cut", the bytes E2 82 begin a three-byte sequence with only two
    // bytes left, and are reported as invalid.
    const int length = utf8SequenceLength(byte);
    const std::optional<char32_t> codePoint =
        length > 0 && static_cast<std::size_t>(length) <= text.size()
            ? decodeUtf8(text.substr(0, static_cast<std::size_t>(length)))
            : std::nullopt;
    if (!codePoint) {
        return {0, "invalid UTF-8"};
    }
    // Checked after decoding, since a C1 control hides in valid UTF-8: C2 9B decodes to U+009B.
    // Code points refused here are at most 0x9F, so the cast to one byte loses nothing.
    if (*codePoint < 0x20 || (*codePoint >= 0x7F && *codePoint <= 0x9F)) {
        return {0, "the control character U+" + hexByte(static_cast<unsigned char>(*codePoint))};
    }
    return {static_cast<std::size_t>(length), ""};
}

}  // namespace

// ESC, CR and LF are sorted out first because characterStep would refuse them as controls; other
// controls, the tab included, do reach it and are refused. The position reported is a byte offset
// from 0, not a count of characters.
std::string terminalTextProblem(std::string_view text, bool utf8) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::string_view rest = text.substr(i);
        TextStep step;
        if (rest[0] == '\x1b') {
            step = csiStep(rest);
        } else if (rest[0] == '\r' || rest[0] == '\n') {
            step = {1, ""};
        } else {
            step = characterStep(rest, utf8);
        }
        if (!step.problem.empty()) {
            return "at byte " + std::to_string(i) + ": " + step.problem;
        }
        i += step.length;
    }
    return "";
}

// Descends into subdirectories but not through links to directories. The set makes the result
// independent of the order in which the host lists entries, so two snapshots can be compared
// directly. A directory that cannot be opened makes the iterator throw.
std::set<std::string> entriesBelow(const std::filesystem::path& directory) {
    std::set<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
        entries.insert(std::filesystem::relative(entry.path(), directory).string());
    }
    return entries;
}

}  // namespace fileopen::test
