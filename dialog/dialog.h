// The dialog's state record and the steps its pieces share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fileopen/console.h"
#include "platform/ascii.h"
#include "platform/dos/dosservices.h"

namespace fileopen {

// The dispatcher's next action.
enum class DialogState : int {
    Cancel = 1,
    ApplyMask = 2,
    Accept = 3,
    NameField = 4,
    FileList = 5,
    DirList = 6,
    OkButton = 7,
    CancelButton = 8,
    DirChanged = 9,
};

struct DialogColours {
    int background = 7;
    int text = 0;
    int titleBackground = 3;
    int highlightedText = 15;
};

// 1-based row and column of the dialog's top left corner, and the places of the
// parts that take the focus, which the drawing and the mouse share.
struct DialogLayout {
    int top = 2;
    int left = 20;

    // The name field's first cell, inside "Dateiname: [".
    int nameFieldRow() const { return top + 2; }
    int nameFieldColumn() const { return left + 14; }
    // The blank row under the directory, where the long name is shown when asked for.
    int longNameRow() const { return top + 5; }
    // Window row r (0..9) of both list panes, and each pane's first entry column.
    int paneRow(int windowRow) const { return top + 8 + windowRow; }
    int filePaneColumn() const { return left + 4; }
    int dirPaneColumn() const { return left + 24; }
    int buttonRow() const { return top + 20; }
    int okColumn() const { return left + 7; }
    int cancelColumn() const { return left + 24; }
};

constexpr int paneWindowRows = 10;
constexpr int entryWidth = 12;      // cells of a list entry; the box leaves one blank each side
constexpr int nameFieldWidth = 23;  // cells between the field's brackets
// Cells inside a list box's borders: an entry and a blank each side.
constexpr int paneBoxInterior = entryWidth + 2;
// What the name field takes, typed or as the mask it opens with: at most 12 of
// the name characters.
constexpr std::size_t longestName = 12;
constexpr bool isNameCharacter(char c) {
    return isLetter(c) || isDigit(c) || c == '.' || c == '-' || c == '*' || c == '?';
}
constexpr std::string_view okLabel = "< OK >";
constexpr std::string_view cancelLabel = "< Abbrechen >";

struct TempFiles {
    std::string fileRecords;  // record file of file names
    std::string dirRecords;   // record file of directory names and drive entries
    std::string fileListing;  // raw output of the file listing command
    std::string dirListing;   // raw output of the directory listing and CD commands
};

// One scroll state shared by both list panes. Counts and positions are 64-bit so
// that a pane serves any list the file system can hold.
struct ListPane {
    bool active = false;
    std::int64_t cursor = 0;
    std::int64_t firstShown = 0;
};

// Where a mouse event points in the dialog, and what it asks of the stop there.
struct MouseAim {
    enum class Act { Click, DoubleClick, WheelUp, WheelDown };

    DialogState stop = DialogState::NameField;
    Act act = Act::Click;
    int windowRow = 0;  // in a list pane: the window row pointed at, 0..9
};

// The dialog's working state, one per call.
struct Dialog {
    Dialog(Console& screen, DosServices& machine, const std::string& shownTitle,
           std::string& workingMask)
        : console(screen), dos(machine), title(shownTitle), mask(workingMask) {}

    Console& console;
    DosServices& dos;
    const std::string& title;
    std::string& mask;

    std::string nameText;
    int nameLength = 0;
    DialogState state = DialogState::NameField;
    DialogState previousState{};
    DialogColours colours;
    DialogLayout layout;
    std::string tempDir;
    std::string scratchDir;  // private directory inside tempDir holding the scratch files
    TempFiles tempFiles;
    std::string currentPath;
    std::string cdLine;
    std::int64_t fileCount = 0;
    std::int64_t dirCount = 0;
    ListPane pane;
    std::string selectedName;
    std::string dialogResult;
    // The first record each pane's window showed when last drawn: what a click
    // on one of its rows points at.
    std::int64_t fileShownFrom = 0;
    std::int64_t dirShownFrom = 0;
    // A mouse event that moved the focus, kept for the stop it moved to.
    std::optional<MouseAim> mouseEntry;
    // Show the host name of the highlighted entry (DialogExtras).
    bool longNames = false;
};

// Driver (driver.cpp)
// numerator / denominator (denominator > 0) rounded to the nearest integer,
// halves to even: the rounding of the record counts and the title's column.
constexpr std::int64_t roundedQuotient(std::int64_t numerator, std::int64_t denominator) {
    std::int64_t quotient = numerator / denominator;
    std::int64_t rest = numerator % denominator;
    if (rest < 0) {
        --quotient;
        rest += denominator;
    }
    const bool odd = quotient % 2 != 0;
    return 2 * rest > denominator || (2 * rest == denominator && odd) ? quotient + 1 : quotient;
}

// Where a dialog call starts: a DOS directory path ("" for none), and a DOS name
// in it that the name field holds instead of the mask ("" for none).
struct DialogStart {
    std::string directory;
    std::string name;
};
// What a dialog call shows beyond the DOS dialog, each only when asked for.
struct DialogExtras {
    // The host name of the entry the focused list highlights, under the directory.
    bool longNames = false;
};
// fileOpenDialog entered as `start` says. The name is taken only where the
// directory is entered, since it names an entry there.
std::string fileOpenDialogAt(Console& console, DosMachine& dos, const std::string& title,
                             std::string& mask, const DialogStart& start,
                             const DialogExtras& extras = {});
void relist(Dialog& dialog);
void deleteTempFiles(Dialog& dialog);

// Scratch directory (scratchdir.cpp)
// Refuses a temporary directory (TEMP, TMP, their default or "C:\") that the
// dialog could not use with `mask`, before anything is drawn: missing, not a
// directory, not writable, on none of the drives, open to others for swapping
// the scratch directory (writable by group or others without the sticky bit),
// or too long for the command lines. A ScratchDirectoryError names the variable
// and its value as set, why, and what to do; a drive whose host directory is
// missing is a DriveTableError of `driveTable` ("DOSDRIVES" or "drive table").
void checkTempDirectory(const DosServices& dos, const std::string& mask,
                        const std::string& driveTable);
// Sets tempDir from the temporary directory once it passes the check above,
// makes the private scratch directory in it and names the four TempFiles there;
// a ScratchDirectoryError (or DriveTableError) when it cannot.
void setUpScratchDirectory(Dialog& dialog);

// Focus order (focusorder.cpp)
// The stop that Tab or Shift+Tab passes the focus to from the stop `own`; nothing
// for any other key.
std::optional<DialogState> stopAfterKey(DialogState own, const std::string& key);
// Whether `stop` can take the focus now: every stop but the empty file list.
bool takesFocus(const Dialog& dialog, DialogState stop);
// Where the focus goes instead of `stop`, which cannot take it: on in the
// direction it was moving, as `previousState` tells.
DialogState stopPast(DialogState stop, DialogState previousState);

// Frame (frame.cpp)
void drawFrame(Dialog& dialog);
int titleColumn(int left, int titleLength);

// Listing and record files (listing.cpp)
void hideCommandOutput(Dialog& dialog);
// The command that lists the files of `mask` into the file `listingPath`.
std::string fileListingCommand(const std::string& mask, const std::string& listingPath);
void buildRecordFiles(Dialog& dialog);
void convertListing(DosServices& dos, int rawFile, int recordFile);

// Current directory and drives (currentdir.cpp)
void showCurrentDirectory(Dialog& dialog);
void probeDrives(Dialog& dialog);

// List panes (panes.cpp)
void drawFileList(Dialog& dialog);
void drawDirList(Dialog& dialog);
void fileListHandler(Dialog& dialog);
void dirListHandler(Dialog& dialog);
void clampPane(ListPane& pane, std::int64_t count);
std::string nameFromRecord(const std::string& record);

// Long name (longname.cpp)
// The long name row for the entry the focused list highlights, blank while no
// list has the focus; nothing at all unless the dialog shows long names.
void showLongName(Dialog& dialog);

// Directory and drive change (dirchange.cpp)
void changeToEntry(Dialog& dialog);

// File-name field (namefield.cpp)
void nameFieldHandler(Dialog& dialog);
void redrawNameField(Dialog& dialog);
void leaveNameField(Dialog& dialog);

// Mouse (mouse.cpp)
// What a mouse event asks of the stop `own`, which has the focus.
struct MouseStep {
    bool leave = false;            // the focus moves: DialogState is set, the aim kept
    std::optional<MouseAim> here;  // an event for `own` itself
};
MouseStep mouseStep(Dialog& dialog, DialogState own, const MouseEvent& event);
// The kept aim when it is for `own`, which has just taken the focus; clears it.
std::optional<MouseAim> takeMouseEntry(Dialog& dialog, DialogState own);

// Buttons (buttons.cpp)
void okButtonHandler(Dialog& dialog);
void cancelButtonHandler(Dialog& dialog);
// Both buttons unfocused, with blanks between them.
void restoreButtonRow(Dialog& dialog);

}  // namespace fileopen
