// Listing and record files: the interpreter lists the directory into raw listings,
// which become files of 14-byte records (12 characters of entry text, CR LF).
#include <string>

#include "dialog/dialog.h"
#include "platform/ascii.h"
#include "platform/errortrap.h"

namespace fileopen {

namespace {

constexpr std::int64_t recordSize = 14;
constexpr int headerItems = 5;

// File numbers start at 0, "not open", so that a step whose file could not be
// opened fails at its next use of it.
int openedOrNone(std::optional<int> file) {
    return file.value_or(0);
}

std::int64_t recordCount(DosServices& dos, int recordFile, std::int64_t previous) {
    const auto length = dos.fileLength(recordFile);
    if (!length) {
        return previous;
    }
    return roundedQuotient(*length, recordSize);
}

void writeDriveEntries(DosServices& dos, int recordFile) {
    for (char letter : dos.driveLetters()) {
        dos.writeText(recordFile, "[-");
        dos.writeText(recordFile, std::string(1, letter));
        dos.writeLine(recordFile, "-]       ");
    }
}

}  // namespace

void hideCommandOutput(Dialog& dialog) {
    Console& console = dialog.console;
    const int row = dialog.layout.top + 3;
    const int column = dialog.layout.left + 2;
    console.locate(row, column);
    console.setColour(dialog.colours.background, dialog.colours.background);
    console.printText(std::string(30, ' '));
    console.locate(row, column);
}

std::string fileListingCommand(const std::string& mask, const std::string& listingPath) {
    return "DIR " + mask + " /A-D /ON >" + listingPath;
}

void convertListing(DosServices& dos, int rawFile, int recordFile) {
    for (int counter = 1; !dos.atEnd(rawFile) && counter < headerItems + 1; ++counter) {
        dos.readItem(rawFile);
    }
    while (!dos.atEnd(rawFile)) {
        const auto read = dos.readLine(rawFile);
        if (!read) {
            // The listing cannot be read on; stop rather than repeat the last line.
            return;
        }
        const std::string& line = *read;
        if (!line.empty() && line[0] == ' ') {
            return;  // the summary line
        }
        std::string text = line.substr(0, 12);
        if (withoutTrailingBlanks(text).size() > 8) {
            text[8] = '.';
        }
        if (text.rfind(". ", 0) != 0) {
            dos.writeLine(recordFile, text);
        }
    }
}

void buildRecordFiles(Dialog& dialog) {
    DosServices& dos = dialog.dos;
    const TempFiles& files = dialog.tempFiles;

    hideCommandOutput(dialog);
    dos.runCommand(fileListingCommand(dialog.mask, files.fileListing));
    int rawFile = openedOrNone(dos.openForReading(files.fileListing));
    int recordFile = openedOrNone(dos.openForWriting(files.fileRecords));
    convertListing(dos, rawFile, recordFile);
    dialog.fileCount = recordCount(dos, recordFile, dialog.fileCount);
    dos.closeFile(rawFile);
    dos.closeFile(recordFile);
    dos.deleteFile(files.fileListing);

    hideCommandOutput(dialog);
    dos.runCommand("DIR *.* /AD /ON >" + files.dirListing);
    rawFile = openedOrNone(dos.openForReading(files.dirListing));
    recordFile = openedOrNone(dos.openForWriting(files.dirRecords));
    convertListing(dos, rawFile, recordFile);
    writeDriveEntries(dos, recordFile);
    dialog.dirCount = recordCount(dos, recordFile, dialog.dirCount);
    dos.closeFile(rawFile);
    dos.closeFile(recordFile);
    dos.deleteFile(files.dirListing);
}

}  // namespace fileopen
