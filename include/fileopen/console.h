// The console operations the program draws and reads keys with. The screen is a
// model; a console shows it somewhere (a terminal, a test) and supplies the keys
// and, where there is one, the mouse.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "fileopen/api.h"
#include "fileopen/textscreen.h"

namespace fileopen {

// A mouse report: a button pressed or released, or the wheel turned, over a cell
// of the terminal (1-based; the screen is shown from the top left, so cells
// beyond row 25 or column 80 lie off the screen).
struct MouseEvent {
    // Unknown: a release in a form that does not say which button.
    enum class Button { Left, Middle, Right, WheelUp, WheelDown, Unknown };

    Button button = Button::Left;
    bool pressed = true;       // false: released
    bool doubleClick = false;  // a press of the same button on the same cell soon
                               // after a press that was not itself a double click
    int row = 1;
    int column = 1;

    bool operator==(const MouseEvent& other) const {
        return button == other.button && pressed == other.pressed &&
               doubleClick == other.doubleClick && row == other.row && column == other.column;
    }
    bool operator!=(const MouseEvent& other) const { return !(*this == other); }
};

// What the user did next: a key (its key string, as pollKey gives it) or a mouse
// event. Neither: nothing is waiting.
struct InputEvent {
    // Implicit, so that a key string or a mouse event stands for the input it is.
    InputEvent() = default;
    InputEvent(std::string keyString) : key(std::move(keyString)) {}
    InputEvent(const char* keyString) : key(keyString) {}
    InputEvent(const MouseEvent& event) : mouse(event) {}

    bool empty() const { return key.empty() && !mouse; }

    std::string key;  // "" for a mouse event
    std::optional<MouseEvent> mouse;
};

class FILEOPEN_API Console {
  public:
    Console() = default;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;
    virtual ~Console() = default;

    // Mode 0 selects the 80x25 colour text screen; any other mode throws
    // FatalError 5.
    void setTextMode(int mode);
    void setColour(int text, int background) { screen_.setColour(text, background); }
    void locate(int row, int column) { screen_.locate(row, column); }
    void printText(std::string_view text) { screen_.printText(text); }
    void printLine(std::string_view text) { screen_.printLine(text); }
    void clearScreen() { screen_.clearScreen(); }
    // Shows the screen first, then gives one key (a character, or NUL followed by
    // the scan code), or "" when none has come. Mouse events before it are passed
    // over. A console may wait for input first, so that a loop around it sleeps
    // while nobody types (the terminal console until something happens, see
    // terminal.h).
    std::string pollKey();
    // As pollKey, but mouse events come too, in the order they arrived.
    InputEvent pollInput();
    // Sounds the bell; changes no cell and no cursor position. Shows the screen first.
    void beep();
    // Screen output of a command that the interpreter runs (see TextScreen).
    void writeCommandOutput(std::string_view text) { screen_.writeCommandOutput(text); }
    // The visible cursor on a cell, or none (see TextScreen).
    void placeCursor(int row, int column) { screen_.placeCursor(row, column); }
    void hideCursor() { screen_.hideCursor(); }
    // Brings what is shown up to date with the model.
    void present() { show(screen_); }

    const TextScreen& screen() const { return screen_; }

  protected:
    virtual void show(const TextScreen& screen) = 0;
    // The next key, "" when none is waiting; mouse events are passed over.
    virtual std::string nextKey() = 0;
    // The next key or mouse event. A console without a mouse keeps this default,
    // which gives the keys of nextKey.
    virtual InputEvent nextInput() { return nextKey(); }
    virtual void ring() = 0;

  private:
    TextScreen screen_;
};

}  // namespace fileopen
