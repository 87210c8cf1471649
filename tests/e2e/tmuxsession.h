// A program running in a real terminal: a private tmux server, 80x25 by default.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace fileopen::test {

class TmuxSession {
  public:
    // Runs the shell script text in a new detached session. A script that should be
    // read after its program ended keeps its pane alive (e.g. ends in "exec sleep 600"):
    // tmux scrolls a dead pane up one row for its notice.
    explicit TmuxSession(const std::string& script, int width = 80, int height = 25);
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;
    ~TmuxSession();

    // Keys by tmux name ("Tab", "BTab", "Enter", "Escape", "Down") or, with literal,
    // as text typed.
    void sendKeys(const std::string& keys, bool literal = false);
    // Bytes written to the program's input exactly as they are, in one write (a
    // mouse report, for instance).
    void sendBytes(const std::string& bytes);
    // A tmux format expanded for the pane, e.g. "#{mouse_sgr_flag}": the state the
    // program's output left the pane's terminal in.
    std::string paneState(const std::string& format) const;
    // The pane's text; with escapes, with its colour sequences.
    std::string capture(bool escapes = false) const;
    // The same, a line each.
    std::vector<std::string> captureLines(bool escapes = false) const;
    // The pane's text with its colour sequences and every cell, the blanks at the
    // end of each line too (parsePane reads it).
    std::string captureCells() const;
    // Polls the pane until it shows the text; false when it does not in time.
    bool waitFor(const std::string& text,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Takes the terminal away from everything running in it, as a closed terminal
    // window does.
    void hangUp();
    // The file the script's directory holds, for output redirected there.
    std::string directory() const { return directory_; }

  private:
    std::string tmux(const std::string& arguments) const;

    std::string directory_;
    std::string socket_;
};

}  // namespace fileopen::test
