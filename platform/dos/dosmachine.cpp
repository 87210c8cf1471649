#include "fileopen/dosmachine.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>
#include <utility>

#include "platform/dos/dosservices.h"

namespace fileopen {

// The machine is its services; DosMachine shows a few of them. Hidden like all of
// the library but its public API, though nested in a class of it.
struct __attribute__((visibility("hidden"))) DosMachine::Impl : DosServices {
    using DosServices::DosServices;
};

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

// The implementation of any machine: a class derived from DosMachine may name
// the pointer to it, and apply that to every machine.
struct ImplOf : DosMachine {
    static Impl& of(DosMachine& machine) { return *(machine.*&ImplOf::impl_); }
};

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
    : impl_(std::make_unique<Impl>(std::move(drives), std::move(environment),
                                   hostWorkingDirectory)) {}

DosMachine DosMachine::fromHost() {
    Environment environment = hostEnvironment();
    auto drives = environment.find("DOSDRIVES");
    auto home = environment.find("HOME");
    const std::optional<std::string> homeValue = home != environment.end() && !home->second.empty()
                                                     ? std::optional<std::string>(home->second)
                                                     : std::nullopt;
    DriveTable table = drives != environment.end() ? parseDriveTable(drives->second, homeValue)
                                                   : defaultDriveTable(homeValue);
    return DosMachine(std::move(table), std::move(environment), hostWorkingDirectory());
}

DosMachine::DosMachine(DosMachine&&) noexcept = default;
DosMachine& DosMachine::operator=(DosMachine&&) noexcept = default;
DosMachine::~DosMachine() = default;

void DosMachine::setScreenOutput(ScreenOutput output) {
    impl_->setScreenOutput(std::move(output));
}

void DosMachine::runCommand(std::string_view commandLine) {
    impl_->runCommand(commandLine);
}

bool DosMachine::lastCommandFailed() const {
    return impl_->lastCommandFailed();
}

std::optional<std::string> DosMachine::hostPathOf(std::string_view path) const {
    return impl_->hostPathOf(path);
}

std::optional<std::string> DosMachine::dosPathOf(const std::string& hostPath) const {
    return impl_->dosPathOf(hostPath);
}

char DosMachine::currentDrive() const {
    return impl_->currentDrive();
}

const DosServices& dosServices(const DosMachine& machine) {
    return ImplOf::of(const_cast<DosMachine&>(
        machine));  // NOLINT(cppcoreguidelines-pro-type-const-cast): handed back as const
}

DosServices& dosServices(DosMachine& machine) {
    return ImplOf::of(machine);
}

}  // namespace fileopen
