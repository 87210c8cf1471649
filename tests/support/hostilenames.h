// Hostile and odd host names for the robustness tests, and checks of what the
// program makes of them: the DIR listing format, the bytes that reach the screen,
// and the text sent to the terminal.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fileopen/textscreen.h"
#include "support/fixturetree.h"

namespace fileopen::test {

struct HostileName {
    std::string what;      // what the row shows
    std::string hostName;  // bytes as the host file system holds them
    bool isDirectory = false;
};

// Files and directories with control bytes, invalid UTF-8, 255-byte names,
// double-width characters, blanks, dots, names that fold to one 8.3 name, device
// names and interpreter syntax.
const std::vector<HostileName>& hostileNames();

// Makes every row in the tree's directory `directory`; a file holds its row's
// contents (hostileContents).
void makeHostileNames(const FixtureTree& tree, const std::string& directory);
std::string hostileContents(const HostileName& row);

struct ListingEntry {
    std::string line;     // as the listing holds it, without CR LF
    std::string dosName;  // NAME or NAME.EXT from columns 1-8 and 10-12
};

struct ListingCheck {
    std::vector<std::string> problems;  // departures from the listing format
    std::vector<std::string> header;    // the five header lines
    std::vector<ListingEntry> entries;  // "." and ".." included
};

// Reads a DIR listing: five header lines (empty, volume, serial number, directory
// name, empty; none with a comma), entry lines with the name in columns 1-8, a
// blank in column 9 and the extension in 10-12, then summary lines that begin with
// a blank; lines end in CR LF and hold only printable code page 437 characters.
// A listing that found nothing holds the header alone.
ListingCheck checkListing(const std::string& listing);

// The record text the dialog makes of an entry line, and the selected name the
// directory pane gives for it (characters 1-8 without trailing blanks, then 9-12).
std::string recordOf(const std::string& line);
std::string selectedNameOf(const std::string& line);

// True for a byte the screen shows as a character: not a C0 control and not DEL.
bool isPrintableCp437(unsigned char byte);
bool isPrintableCp437(std::string_view text);
// The first cell that holds a control byte ("row R column C: 0xNN"), or "".
std::string controlCellOf(const TextScreen& screen);
// Text for a terminal checked: it may hold CSI sequences (ESC [ parameters final
// byte), CR and LF, and otherwise only printable characters (UTF-8 without C0 or
// C1 controls and DEL, or printable ASCII). The first offence, or "".
std::string terminalTextProblem(std::string_view text, bool utf8);

// Every entry below the directory, as paths relative to it.
std::set<std::string> entriesBelow(const std::filesystem::path& directory);

}  // namespace fileopen::test
