#include "fileopen/dosmachine.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

#include "platform/dos/directoryservices.h"
#include "platform/dos/dospath.h"
#include "platform/dos/fileservices.h"
#include "platform/dos/filetable.h"
#include "platform/dos/hosterrors.h"
#include "platform/dos/interpreter.h"
#include "platform/dos/machinestate.h"
#include "platform/errortrap.h"

namespace fileopen {

namespace {

std::string hostWorkingDirectory() {
    std::string path(PATH_MAX, '\0');
    while (getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE) {
            return {};  // no working directory: the machine starts at a root
        }
        path.resize(path.size() * 2);
    }
    path.resize(path.find('\0'));
    return path;
}

std::optional<std::string> variable(const Environment& environment, const std::string& name) {
    auto found = environment.find(name);
    if (found == environment.end() || found->second.empty()) {
        return std::nullopt;  // as in DOS, a variable set to nothing is not set
    }
    return found->second;
}

// Reports a failure to the trap; true when the operation succeeded.
bool succeeded(int code) {
    if (code == 0) {
        return true;
    }
    errorTrap(code);
    return false;
}

}  // namespace

Environment hostEnvironment() {
    Environment environment;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::size_t equals = text.find('=');
        if (equals != std::string_view::npos && equals > 0) {
            environment.emplace(text.substr(0, equals), text.substr(equals + 1));
        }
    }
    return environment;
}

DosMachine::DosMachine(DriveTable drives, Environment environment,
                       const std::string& hostWorkingDirectory)
    : state_(std::make_unique<State>()) {
    DosFileSystem& fileSystem = state_->fileSystem;
    // DOSLINKS=follow lets links lead wherever they point, out of their drive too.
    const bool followLinksOut = variable(environment, "DOSLINKS") == "follow";
    for (DriveMapping& mapping : drives) {
        fileSystem.drives.push_back(
            {mapping.letter, {std::move(mapping.hostDirectory), followLinksOut}, {}});
    }
    state_->environment = std::move(environment);
    if (std::optional<HostPlace> place = placeOfHostPath(fileSystem, hostWorkingDirectory)) {
        fileSystem.currentDrive = place->drive;
        fileSystem.findDrive(place->drive)->current = std::move(place->path);
    } else if (fileSystem.findDrive('C') == nullptr && !fileSystem.drives.empty()) {
        fileSystem.currentDrive = fileSystem.drives.front().letter;
    }
}

DosMachine DosMachine::fromHost() {
    Environment environment = hostEnvironment();
    auto drives = environment.find("DOSDRIVES");
    DriveTable table = drives != environment.end()
                           ? parseDriveTable(drives->second, variable(environment, "HOME"))
                           : defaultDriveTable(variable(environment, "HOME"));
    return DosMachine(std::move(table), std::move(environment), hostWorkingDirectory());
}

DosMachine::DosMachine(DosMachine&&) noexcept = default;
DosMachine& DosMachine::operator=(DosMachine&&) noexcept = default;
DosMachine::~DosMachine() {
    // Whatever private directory a program left is removed with the machine.
    if (state_) {
        DosFileSystem& fileSystem = state_->fileSystem;
        while (!fileSystem.privateDirectories.empty()) {
            discardPrivateDirectory(fileSystem, *fileSystem.privateDirectories.back());
        }
    }
}

void DosMachine::setScreenOutput(ScreenOutput output) {
    state_->screen = std::move(output);
}

void DosMachine::runCommand(std::string_view commandLine) {
    lastCommandFailed_ = true;
    if (commandLine.size() > longestCommandLine) {
        errorTrap(dosError::illegalFunctionCall);
        return;
    }
    std::string comspec = environmentValue("COMSPEC");
    if (!isBuiltInInterpreter(comspec.empty() ? "\\COMMAND.COM" : comspec)) {
        errorTrap(dosError::illegalFunctionCall);
        return;
    }
    const CommandLineResult result = runCommandLine(state_->fileSystem, commandLine);
    lastCommandFailed_ = result.failed;
    if (!result.screenText.empty() && state_->screen) {
        state_->screen(result.screenText);
    }
}

std::optional<int> DosMachine::openForReading(std::string_view path) {
    const FileTable::Opened opened = state_->files.openForReading(state_->fileSystem, path);
    return succeeded(opened.error) ? std::optional<int>(opened.number) : std::nullopt;
}

std::optional<int> DosMachine::openForWriting(std::string_view path) {
    const FileTable::Opened opened = state_->files.openForWriting(state_->fileSystem, path);
    return succeeded(opened.error) ? std::optional<int>(opened.number) : std::nullopt;
}

std::optional<int> DosMachine::openForRecords(std::string_view path) {
    const FileTable::Opened opened = state_->files.openForRecords(state_->fileSystem, path);
    return succeeded(opened.error) ? std::optional<int>(opened.number) : std::nullopt;
}

std::optional<std::string> DosMachine::readItem(int file) {
    FileTable::Text item = state_->files.readItem(file);
    return succeeded(item.error) ? std::optional<std::string>(std::move(item.text)) : std::nullopt;
}

std::optional<std::string> DosMachine::readLine(int file) {
    FileTable::Text line = state_->files.readLine(file);
    return succeeded(line.error) ? std::optional<std::string>(std::move(line.text)) : std::nullopt;
}

void DosMachine::writeLine(int file, std::string_view text) {
    succeeded(state_->files.writeLine(file, text));
}

void DosMachine::writeText(int file, std::string_view text) {
    succeeded(state_->files.writeText(file, text));
}

bool DosMachine::atEnd(int file) {
    const FileTable::EndTest end = state_->files.atEnd(file);
    return !succeeded(end.error) || end.atEnd;
}

void DosMachine::seekTo(int file, std::int64_t position) {
    succeeded(state_->files.seekTo(file, position));
}

std::optional<std::string> DosMachine::readBytes(int file, int count) {
    FileTable::Text bytes = state_->files.readBytes(file, count);
    return succeeded(bytes.error) ? std::optional<std::string>(std::move(bytes.text))
                                  : std::nullopt;
}

std::optional<std::int64_t> DosMachine::fileLength(int file) {
    const FileTable::Length length = state_->files.fileLength(file);
    return succeeded(length.error) ? std::optional<std::int64_t>(length.length) : std::nullopt;
}

void DosMachine::closeFile(int file) {
    succeeded(state_->files.closeFile(file));
}

void DosMachine::deleteFile(std::string_view path) {
    succeeded(deleteFiles(state_->fileSystem, path));
}

void DosMachine::changeDirectory(std::string_view path) {
    succeeded(fileopen::changeDirectory(state_->fileSystem, path));
}

std::optional<std::string> DosMachine::getCurrentDirectory() {
    DosFileSystem& fileSystem = state_->fileSystem;
    const Drive* drive = fileSystem.findDrive(fileSystem.currentDrive);
    if (drive == nullptr) {
        errorTrap(dosError::pathNotFound);
        return std::nullopt;
    }
    return dosDirectoryText(drive->current);
}

std::string DosMachine::environmentValue(std::string_view name) const {
    const std::optional<VariableSource> source = environmentSource(name);
    if (!source) {
        return {};
    }
    const bool pathVariable = name == "TEMP" || name == "TMP" || name == "COMSPEC";
    if (pathVariable && source->value.front() == '/') {
        if (std::optional<std::string> dosPath = dosPathOf(source->value)) {
            return *dosPath;
        }
    }
    return source->value;
}

std::optional<DosMachine::VariableSource> DosMachine::environmentSource(
    std::string_view name) const {
    const std::string key(name);
    const Environment& environment = state_->environment;
    if (std::optional<std::string> value = variable(environment, key)) {
        return VariableSource{key, *std::move(value)};
    }
    if (key != "TEMP" || variable(environment, "TMP")) {
        return std::nullopt;
    }
    // What a DOS start-up sets when nothing else does: the host's scratch place,
    // when one of the drives holds it.
    std::optional<std::string> hostTemp = variable(environment, "TMPDIR");
    VariableSource scratch = hostTemp && hostTemp->front() == '/'
                                 ? VariableSource{"TMPDIR", *std::move(hostTemp)}
                                 : VariableSource{"", "/tmp"};
    if (!dosPathOf(scratch.value)) {
        return std::nullopt;
    }
    return scratch;
}

bool DosMachine::makePrivateDirectory(std::string_view path) {
    return succeeded(fileopen::makePrivateDirectory(state_->fileSystem, path));
}

bool DosMachine::removePrivateDirectory(std::string_view path) {
    DosFileSystem& fileSystem = state_->fileSystem;
    PrivateDirectory* directory = fileSystem.findPrivateDirectory(path);
    return directory != nullptr && discardPrivateDirectory(fileSystem, *directory) == 0;
}

void DosMachine::removeDirectory(std::string_view path) {
    succeeded(fileopen::removeDirectory(state_->fileSystem, path));
}

std::optional<std::string> DosMachine::hostPathOf(std::string_view path) const {
    return hostPathOfEntry(state_->fileSystem, path);
}

std::optional<std::string> DosMachine::dosPathOf(const std::string& hostPath) const {
    const std::optional<HostPlace> place = placeOfHostPath(state_->fileSystem, hostPath);
    if (!place) {
        return std::nullopt;
    }
    return dosPathText(place->drive, place->path);
}

const std::string& DosMachine::driveLetters() const {
    return state_->driveLetters;
}

void DosMachine::setDriveLetters(std::string letters) {
    state_->driveLetters = std::move(letters);
}

void limitFileWrites(DosMachine& machine, std::int64_t bytesLeft) {
    DosMachineAccess::state(machine).files.limitWrites(bytesLeft);
}

char DosMachine::currentDrive() const {
    return state_->fileSystem.currentDrive;
}

}  // namespace fileopen
