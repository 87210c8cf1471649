/*
 * Runs a script in a private tmux server and drives it through tmux commands. The constructor puts
 * the script and the server's socket into a fresh directory, and what is sent or read afterwards
 * goes through tmux() to that socket. captureLines() and waitFor() build on capture(). Error
 * output is dropped, so a server that is gone looks like an empty pane.
 */
#include "e2e/tmuxsession.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/shell.h"

namespace fileopen::test {

TmuxSession::TmuxSession(const std::string& script, int width, int height) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "fileopen-tmux-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a directory for the tmux session");
    }
    directory_ = pattern;
    socket_ = directory_ + "/socket";
    // The temporary stream is closed at the end of this statement, so the script is complete
    // before tmux starts it.
    std::ofstream(directory_ + "/script.sh") << script << "\n";
    // With /dev/null as its configuration tmux ignores the user's own settings.
    tmux("-f /dev/null new-session -d -x " + std::to_string(width) + " -y " +
         std::to_string(height) + " " + shellQuoted("sh " + directory_ + "/script.sh"));
}

void TmuxSession::hangUp() {
    tmux("kill-server");
}

// Whatever still runs in the session's panes (a script that keeps its pane alive
// with "exec sleep 600", a program that ignores the hang-up) is ended with it, so
// that no test leaves a process behind.
TmuxSession::~TmuxSession() {
    std::vector<pid_t> panes;
    // Asked before the server is killed, as only it knows the panes. After hangUp() the list is
    // empty and nothing is killed below.
    std::stringstream listed(tmux("list-panes -a -F '#{pane_pid}'"));
    for (long pid = 0; listed >> pid;) {
        panes.push_back(static_cast<pid_t>(pid));
    }
    tmux("kill-server");
    for (const pid_t pid : panes) {
        // The negative number reaches the whole process group the pane's process leads.
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);
    }
    // With an error code remove_all reports failures there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

std::string TmuxSession::tmux(const std::string& arguments) const {
    return runShell("tmux -S " + shellQuoted(socket_) + " " + arguments + " 2>/dev/null").output;
}

void TmuxSession::sendKeys(const std::string& keys, bool literal) {
    // Key names go unquoted, so several can be given at once, but a backslash must be escaped for
    // the shell.
    tmux(std::string("send-keys ") + (literal ? "-l " : "") + (literal ? shellQuoted(keys) : keys));
}

void TmuxSession::sendBytes(const std::string& bytes) {
    std::string hex;
    for (const char byte : bytes) {
        constexpr char digits[] = "0123456789abcdef";
        // A plain char may be negative from 0x80 on and would index before the digits. Byte 0x1b
        // becomes " 1b".
        const auto value = static_cast<unsigned char>(byte);
        hex += std::string(" ") + digits[value / 16] + digits[value % 16];
    }
    tmux("send-keys -H" + hex);
}

std::string TmuxSession::paneState(const std::string& format) const {
    std::string state = tmux("display-message -p " + shellQuoted(format));
    if (!state.empty() && state.back() == '\n') {
        state.pop_back();
    }
    return state;
}

std::string TmuxSession::capture(bool escapes) const {
    return tmux(std::string("capture-pane -p") + (escapes ? " -e" : ""));
}

std::string TmuxSession::captureCells() const {
    return tmux("capture-pane -p -e -N");
}

std::vector<std::string> TmuxSession::captureLines(bool escapes) const {
    std::vector<std::string> result;
    std::stringstream stream(capture(escapes));
    for (std::string line; std::getline(stream, line);) {
        result.push_back(line);
    }
    return result;
}

bool TmuxSession::waitFor(const std::string& text, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (capture().find(text) != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace fileopen::test
