/*
 * Carries out the services of one machine over its shared state: the drives, the open files, the
 * environment and the error trap. A typical service hands the drives or a file number to a
 * function that returns a DOS code, and passes that code to succeeded, which reports a failure and
 * decides whether the caller gets a value or nothing. Path and environment queries skip the trap.
 * A change of the current directory acts on the relative paths of later calls, since they resolve
 * over the same drives.
 */
#include "platform/dos/dosservices.h"

#include <utility>

#include "platform/dos/directoryservices.h"
#include "platform/dos/dospath.h"
#include "platform/dos/fileservices.h"
#include "platform/dos/interpreter.h"

namespace fileopen {

namespace {

// A value returned from here is never empty, and the callers rely on that when they look at its
// first character.
std::optional<std::string> variable(const Environment& environment, const std::string& name) {
    auto found = environment.find(name);
    if (found == environment.end() || found->second.empty()) {
        return std::nullopt;  // as in DOS, a variable set to nothing is not set
    }
    return found->second;
}

}  // namespace

DosServices::DosServices(DriveTable drives, Environment environment,
                         const std::string& hostWorkingDirectory) {
    // DOSLINKS=follow lets links lead wherever they point, out of their drive too.
    const bool followLinksOut = variable(environment, "DOSLINKS") == "follow";
    for (DriveMapping& mapping : drives) {
        fileSystem_.drives.push_back(
            {mapping.letter, {std::move(mapping.hostDirectory), followLinksOut}, {}});
    }
    // The environment is moved only after DOSLINKS has been read from the parameter.
    environment_ = std::move(environment);
    // The drives must be in place by now, since the search runs over them. When none holds the
    // working directory, the current drive stays C if C is mapped, else it becomes the first
    // drive: D for a table of D and E. With no drives at all it stays C.
    if (std::optional<HostPlace> place = placeOfHostPath(fileSystem_, hostWorkingDirectory)) {
        fileSystem_.currentDrive = place->drive;
        fileSystem_.findDrive(place->drive)->current = std::move(place->path);
    } else if (fileSystem_.findDrive('C') == nullptr && !fileSystem_.drives.empty()) {
        fileSystem_.currentDrive = fileSystem_.drives.front().letter;
    }
}

bool DosServices::succeeded(int code) {
    if (code == 0) {
        return true;
    }
    errorTrap.report(code);
    return false;
}

DosServices::~DosServices() {
    // Each call must take its directory off the list, even when the removal fails, or this loop
    // would not end.
    while (!fileSystem_.privateDirectories.empty()) {
        discardPrivateDirectory(fileSystem_, *fileSystem_.privateDirectories.back());
    }
}

void DosServices::setScreenOutput(DosMachine::ScreenOutput output) {
    screen_ = std::move(output);
}

void DosServices::runCommand(std::string_view commandLine) {
    // Set before anything can go wrong, so that each early return leaves the command marked as
    // failed.
    lastCommandFailed_ = true;
    if (commandLine.size() > longestCommandLine) {
        errorTrap.report(dosError::illegalFunctionCall);
        return;
    }
    // COMSPEC is read in its DOS form here; when it is unset or empty, "\COMMAND.COM" takes its
    // place.
    std::string comspec = environmentValue("COMSPEC");
    if (!isBuiltInInterpreter(comspec.empty() ? "\\COMMAND.COM" : comspec)) {
        errorTrap.report(dosError::illegalFunctionCall);
        return;
    }
    const CommandLineResult result = runCommandLine(fileSystem_, commandLine);
    lastCommandFailed_ = result.failed;
    // The result is stored before the output is handed over, so a screen function that asks
    // lastCommandFailed sees this command's outcome. Without a screen function the text is
    // dropped.
    if (!result.screenText.empty() && screen_) {
        screen_(result.screenText);
    }
}

std::optional<std::string> DosServices::hostPathOf(std::string_view path) const {
    return hostPathOfEntry(fileSystem_, path);
}

std::optional<std::string> DosServices::dosPathOf(const std::string& hostPath) const {
    const std::optional<HostPlace> place = placeOfHostPath(fileSystem_, hostPath);
    if (!place) {
        return std::nullopt;
    }
    return dosPathText(place->drive, place->path);
}

std::optional<std::string> DosServices::hostNameOf(std::string_view path) const {
    const EntryLocation location = resolveEntry(fileSystem_, path);
    // An entry of a private directory comes with no listing, and a free name with no entry, so
    // both must be ruled out before the listing is read.
    if (location.error != 0 || location.privateDirectory != nullptr || location.entry == nullptr) {
        return std::nullopt;
    }
    return std::string(location.listing->hostName(*location.entry));
}

char DosServices::currentDrive() const {
    return fileSystem_.currentDrive;
}

// The file table returns a code and a number together; the number counts only when the code is 0.
// The other opening and reading services follow the same pattern.
std::optional<int> DosServices::openForReading(std::string_view path) {
    const FileTable::Opened opened = files_.openForReading(fileSystem_, path);
    return succeeded(opened.error) ? std::optional<int>(opened.number) : std::nullopt;
}

std::optional<int> DosServices::openForWriting(std::string_view path) {
    const FileTable::Opened opened = files_.openForWriting(fileSystem_, path);
    return succeeded(opened.error) ? std::optional<int>(opened.number) : std::nullopt;
}

std::optional<int> DosServices::openForRecords(std::string_view path) {
    const FileTable::Opened opened = files_.openForRecords(fileSystem_, path);
    return succeeded(opened.error) ? std::optional<int>(opened.number) : std::nullopt;
}

std::optional<std::string> DosServices::readItem(int file) {
    FileTable::Text item = files_.readItem(file);
    return succeeded(item.error) ? std::optional<std::string>(std::move(item.text)) : std::nullopt;
}

std::optional<std::string> DosServices::readLine(int file) {
    FileTable::Text line = files_.readLine(file);
    return succeeded(line.error) ? std::optional<std::string>(std::move(line.text)) : std::nullopt;
}

void DosServices::writeLine(int file, std::string_view text) {
    succeeded(files_.writeLine(file, text));
}

void DosServices::writeText(int file, std::string_view text) {
    succeeded(files_.writeText(file, text));
}

bool DosServices::atEnd(int file) {
    const FileTable::EndTest end = files_.atEnd(file);
    // A failed test counts as the end, so a loop that reads until atEnd stops on a file number
    // that is not open.
    return !succeeded(end.error) || end.atEnd;
}

void DosServices::seekTo(int file, std::int64_t position) {
    succeeded(files_.seekTo(file, position));
}

std::optional<std::string> DosServices::readBytes(int file, int count) {
    FileTable::Text bytes = files_.readBytes(file, count);
    return succeeded(bytes.error) ? std::optional<std::string>(std::move(bytes.text))
                                  : std::nullopt;
}

std::optional<std::int64_t> DosServices::fileLength(int file) {
    const FileTable::Length length = files_.fileLength(file);
    return succeeded(length.error) ? std::optional<std::int64_t>(length.length) : std::nullopt;
}

void DosServices::closeFile(int file) {
    succeeded(files_.closeFile(file));
}

void DosServices::deleteFile(std::string_view path) {
    succeeded(deleteFiles(fileSystem_, path));
}

void DosServices::changeDirectory(std::string_view path) {
    // The qualifier is needed: inside the class the bare name finds this member, which hides the
    // free function.
    succeeded(fileopen::changeDirectory(fileSystem_, path));
}

std::optional<std::string> DosServices::getCurrentDirectory() {
    const Drive* drive = fileSystem_.findDrive(fileSystem_.currentDrive);
    // The current drive can lack a mapping when the machine was given no drives.
    if (drive == nullptr) {
        errorTrap.report(dosError::pathNotFound);
        return std::nullopt;
    }
    return dosDirectoryText(drive->current);
}

std::string DosServices::environmentValue(std::string_view name) const {
    const std::optional<VariableSource> source = environmentSource(name);
    if (!source) {
        return {};
    }
    const bool pathVariable = name == "TEMP" || name == "TMP" || name == "COMSPEC";
    // A value that does not begin with "/" is returned as it is set. So is a host path that no
    // drive holds: TMP=/var/tmp stays "/var/tmp" when no drive reaches it.
    if (pathVariable && source->value.front() == '/') {
        if (std::optional<std::string> dosPath = dosPathOf(source->value)) {
            return *dosPath;
        }
    }
    return source->value;
}

std::optional<DosServices::VariableSource> DosServices::environmentSource(
    std::string_view name) const {
    const std::string key(name);
    if (std::optional<std::string> value = variable(environment_, key)) {
        return VariableSource{key, *std::move(value)};
    }
    // Only TEMP has a fallback, and only while TMP is unset too; a caller that asks for TMP gets
    // nothing in that case.
    if (key != "TEMP" || variable(environment_, "TMP")) {
        return std::nullopt;
    }
    // What a DOS start-up sets when nothing else does: the host's scratch place,
    // when one of the drives holds it.
    std::optional<std::string> hostTemp = variable(environment_, "TMPDIR");
    // A relative TMPDIR is passed over for "/tmp". An absolute one is kept even when no drive
    // holds it, and the test below then gives nothing instead of trying "/tmp".
    VariableSource scratch = hostTemp && hostTemp->front() == '/'
                                 ? VariableSource{"TMPDIR", *std::move(hostTemp)}
                                 : VariableSource{"", "/tmp"};
    if (!dosPathOf(scratch.value)) {
        return std::nullopt;
    }
    return scratch;
}

bool DosServices::makePrivateDirectory(std::string_view path) {
    return succeeded(fileopen::makePrivateDirectory(fileSystem_, path));
}

bool DosServices::removePrivateDirectory(std::string_view path) {
    PrivateDirectory* directory = fileSystem_.findPrivateDirectory(path);
    // The code of a failed removal becomes a plain false and does not pass through succeeded,
    // which would report it.
    return directory != nullptr && discardPrivateDirectory(fileSystem_, *directory) == 0;
}

void DosServices::removeDirectory(std::string_view path) {
    succeeded(fileopen::removeDirectory(fileSystem_, path));
}

}  // namespace fileopen
