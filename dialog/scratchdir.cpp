// The scratch directory: tempDir from the environment and whether it can be
// used, the private directory made in it, and the four scratch files' paths there.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>

#include "dialog/dialog.h"
#include "fileopen/errors.h"
#include "platform/dos/directoryservices.h"
#include "platform/dos/drivetable.h"
#include "platform/dos/interpreter.h"
#include "platform/errortrap.h"
#include "platform/utf8.h"

namespace fileopen {

namespace {

// Characters of the private directory's name: short, since the command lines
// that name the scratch files have room for 124 characters only.
constexpr std::size_t scratchNameLength = 6;

struct ChosenTempDir {
    std::string variable;  // "TEMP", "TMP", "TMPDIR", or "" for "/tmp" and the built-in "C:\"
    std::string value;     // as it is set
    std::string dosPath;   // the directory in DOS form, as the dialog uses it
};

// The temporary directory: TEMP, else TMP, else TEMP's default from TMPDIR or
// /tmp where a drive holds it, else "C:\".
ChosenTempDir chosenTempDir(const DosServices& dos) {
    for (const char* variable : {"TEMP", "TMP"}) {
        if (std::string dosPath = dos.environmentValue(variable); !dosPath.empty()) {
            DosServices::VariableSource source = dos.environmentSource(variable).value();
            return {std::move(source.variable), std::move(source.value), std::move(dosPath)};
        }
    }
    return {"", "C:\\", "C:\\"};
}

// tempDir: a value longer than 3 characters gets a "\", whatever it ends in.
std::string tempDirFrom(const std::string& chosen) {
    return chosen.size() > 3 ? chosen + "\\" : chosen;
}

// The scratch files' paths in the private directory `scratchDir`.
TempFiles tempFilesIn(const std::string& scratchDir) {
    const std::string prefix = scratchDir + "\\";
    return {.fileRecords = prefix + "dummy1.tmp",
            .dirRecords = prefix + "dummy2.tmp",
            .fileListing = prefix + "dummy3.tmp",
            .dirListing = prefix + "dummy4.tmp"};
}

// What the user can do about a temporary directory that cannot be used: set one
// that can (TEMP comes before all the others).
std::string usualFix(const ChosenTempDir& chosen) {
    const std::string variables = chosen.variable == "TMPDIR" ? "TMPDIR or TEMP" : "TEMP";
    return "set " + variables + " to a writable directory on one of the drives";
}

[[noreturn]] void refuse(const ChosenTempDir& chosen, const std::string& reason,
                         const std::string& fix) {
    throw ScratchDirectoryError(chosen.variable, chosen.value, reason, fix);
}

bool isHostForm(const ChosenTempDir& chosen) {
    return chosen.value.front() == '/';
}

// The drive the temporary directory lies on, as its DOS form names it.
char driveOf(const DosServices& dos, const std::string& dosPath) {
    return dosPath.size() >= 2 && dosPath[1] == ':' ? upperCase(dosPath[0]) : dos.currentDrive();
}

// The host directory of the drive the temporary directory lies on, where the
// drive table gives it one: a root that is missing or not a directory is the drive
// table's fault, and said so.
void checkDriveRoot(const DosServices& dos, char letter, const std::string& driveTable) {
    const std::string drive = std::string(1, letter) + ":";
    const std::optional<std::string> root = dos.hostPathOf(drive + "\\");
    if (!root) {
        return;
    }
    const std::string mapping = driveTable + ": drive " + drive + " is " + *root + ", which ";
    struct stat status {};
    if (stat(root->c_str(), &status) != 0) {
        throw DriveTableError(mapping + "does not exist (create it, or map " + drive +
                              " to a directory that exists)");
    }
    if (!S_ISDIR(status.st_mode)) {
        throw DriveTableError(mapping + "is not a directory (map " + drive + " to a directory)");
    }
}

// The built-in "C:\", taken when neither TEMP nor TMP is set and no drive holds
// TEMP's default, TMPDIR or /tmp.
bool isFallback(const ChosenTempDir& chosen) {
    return chosen.variable.empty() && chosen.value == "C:\\";
}

// The fallback "C:\" on drives without a C:: what was looked at on the way to it,
// and the drives that hold none of it.
[[noreturn]] void refuseFallback(const DosServices& dos, const ChosenTempDir& chosen,
                                 const std::string& driveTable) {
    const std::optional<DosServices::VariableSource> tmpdir = dos.environmentSource("TMPDIR");
    const std::optional<DosServices::VariableSource> dosdrives = dos.environmentSource("DOSDRIVES");
    const DrivesInMessages drives =
        drivesInMessages(driveTable, dosdrives ? std::optional(dosdrives->value) : std::nullopt);
    std::string looked = "TEMP and TMP are not set, ";
    if (!tmpdir) {
        looked += "/tmp (TMPDIR is not set)";
    } else if (tmpdir->value.front() != '/') {
        looked += "/tmp (TMPDIR=" + shownOnTerminal(tmpdir->value) + " is not an absolute path)";
    } else {
        looked += "TMPDIR=" + shownOnTerminal(tmpdir->value);
    }
    refuse(chosen,
           looked + " lies on none of the drives of " + drives.named +
               ", and there is no drive C: for the fallback C:\\",
           "set TMPDIR or TEMP to a writable directory on one of the drives, or give " +
               drives.table + " a drive C:");
}

// A temporary directory that is not there: a drive that does not exist, or whose
// host directory does not, is the drive table's fault, and said so.
[[noreturn]] void refuseMissing(const DosServices& dos, const ChosenTempDir& chosen,
                                const std::string& driveTable) {
    const char letter = driveOf(dos, chosen.dosPath);
    const std::string drive = std::string(1, letter) + ":";
    if (!dos.hostPathOf(drive + "\\")) {
        if (isFallback(chosen)) {
            refuseFallback(dos, chosen, driveTable);
        }
        refuse(chosen, "there is no drive " + drive, usualFix(chosen));
    }
    checkDriveRoot(dos, letter, driveTable);
    refuse(chosen, "no such directory", usualFix(chosen));
}

// The host directory the temporary directory is: usable by this user, on one of
// the drives, and safe from other users swapping the scratch directory.
void checkHostDirectory(const DosServices& dos, const ChosenTempDir& chosen,
                        const std::string& driveTable) {
    const std::optional<std::string> host =
        isHostForm(chosen) ? chosen.value : dos.hostPathOf(chosen.dosPath);
    struct stat status {};
    if (!host || stat(host->c_str(), &status) != 0) {
        if (host && errno != ENOENT && errno != ENOTDIR) {
            refuse(chosen, std::string("cannot be used: ") + std::strerror(errno),
                   usualFix(chosen));
        }
        refuseMissing(dos, chosen, driveTable);
    }
    if (!S_ISDIR(status.st_mode)) {
        if (!isHostForm(chosen)) {
            // It may be the host directory of the drive itself ("C:\"): the drive table's fault.
            checkDriveRoot(dos, driveOf(dos, chosen.dosPath), driveTable);
        }
        refuse(chosen, "not a directory", usualFix(chosen));
    }
    if (isHostForm(chosen) && !dos.dosPathOf(chosen.value)) {
        refuse(chosen, "it lies on none of the drives",
               usualFix(chosen) + ", or add a drive for it to DOSDRIVES");
    }
    if (access(host->c_str(), W_OK | X_OK) != 0) {
        refuse(chosen, "not writable", usualFix(chosen));
    }
    if (othersMayReplaceEntries(status)) {
        std::array<char, 8> mode{};
        std::snprintf(mode.data(), mode.size(), "%04o", status.st_mode & 07777U);
        const std::string it = isHostForm(chosen) ? "it" : *host;
        refuse(chosen,
               "others may write to " + it + " (mode " + mode.data() +
                   ") and it has no sticky bit, so they could swap the scratch directory",
               "chmod +t " + *host + ", or set TEMP to a directory only you can write to");
    }
}

// The longest command line the dialog runs lists the files of a typed mask into
// a scratch file; it must fit the interpreter's limit. The scratch directory is
// not made yet: a name of its length stands in for it.
void checkCommandLineRoom(const ChosenTempDir& chosen, const std::string& mask) {
    const std::string tempDir = tempDirFrom(chosen.dosPath);
    const std::string anyMask(std::max(longestName, mask.size()), '?');
    const std::string scratchDir = tempDir + std::string(scratchNameLength, 'X');
    const std::size_t longest =
        fileListingCommand(anyMask, tempFilesIn(scratchDir).fileListing).size();
    if (longest <= longestCommandLine) {
        return;
    }
    const std::size_t room = longestCommandLine - (longest - tempDir.size());
    refuse(chosen,
           "its DOS path is " + std::to_string(tempDir.size()) +
               " characters long, and the dialog's command lines leave room for " +
               std::to_string(room),
           "set TEMP to a directory with a shorter DOS path");
}

std::string randomDirectoryName() {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::uniform_int_distribution<int> pick(0, sizeof(alphabet) - 2);
    std::string name;
    for (std::size_t i = 0; i < scratchNameLength; ++i) {
        name += alphabet[pick(random)];
    }
    return name;
}

// The scratch files live in a new directory of their own inside tempDir, made
// exclusively and for this user only, so that no other user's file is read,
// written or deleted and two dialogs at once do not meet.
void makeScratchDirectory(Dialog& dialog, const ChosenTempDir& chosen) {
    constexpr int attempts = 8;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::string dir = dialog.tempDir + randomDirectoryName();
        if (dialog.dos.makePrivateDirectory(dir)) {
            dialog.scratchDir = dir;
            return;
        }
    }
    refuse(chosen, errorReportText(dialog.dos.errorTrap.lastError), usualFix(chosen));
}

}  // namespace

ScratchDirectoryError::ScratchDirectoryError(const std::string& variable,
                                             const std::string& tempDir, const std::string& reason,
                                             const std::string& fix)
    : Error("cannot create a private scratch directory in " +
            (variable.empty() ? tempDir : variable + "=" + tempDir) + ": " + reason +
            (fix.empty() ? "" : " (" + fix + ")")),
      variable_(variable),
      tempDir_(tempDir),
      reason_(reason),
      fix_(fix) {}

void checkTempDirectory(const DosServices& dos, const std::string& mask,
                        const std::string& driveTable) {
    const ChosenTempDir chosen = chosenTempDir(dos);
    checkHostDirectory(dos, chosen, driveTable);
    checkCommandLineRoom(chosen, mask);
}

void setUpScratchDirectory(Dialog& dialog) {
    const ChosenTempDir chosen = chosenTempDir(dialog.dos);
    checkHostDirectory(dialog.dos, chosen, "DOSDRIVES");
    checkCommandLineRoom(chosen, dialog.mask);
    dialog.tempDir = tempDirFrom(chosen.dosPath);
    makeScratchDirectory(dialog, chosen);
    dialog.tempFiles = tempFilesIn(dialog.scratchDir);
}

}  // namespace fileopen
