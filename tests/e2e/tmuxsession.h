// A program running in a real terminal: a private tmux server, 80x25 by default.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace fileopen::test {

class TmuxSession {
public:
    // Runs the shell script text in a new detached session; the pane stays after
    // the program ends so that its last screen and exit status can be read.
    explicit TmuxSession(const std::string& script, int width = 80, int height = 25);
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;
    ~TmuxSession();

    // Keys by tmux name ("Tab", "BTab", "Enter", "Escape", "Down") or, with literal,
    // as text typed.
    void sendKeys(const std::string& keys, bool literal = false);
    // The pane's text; with escapes, with its colour sequences.
    std::string capture(bool escapes = false) const;
    // Polls the pane until it shows the text; false when it does not in time.
    bool waitFor(const std::string& text,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Waits for the program to end; its exit status, or -1 when it does not end in time.
    int waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // The file the script's directory holds, for output redirected there.
    std::string directory() const { return directory_; }

private:
    std::string tmux(const std::string& arguments) const;

    std::string directory_;
    std::string socket_;
};

}  // namespace fileopen::test
