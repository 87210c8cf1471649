// The console operations the program draws and reads keys with. The screen is a
// model; a console shows it somewhere (a terminal, a test) and supplies the keys.
#pragma once

#include <string>
#include <string_view>

#include "fileopen/textscreen.h"

namespace fileopen {

class Console {
  public:
    Console() = default;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;
    virtual ~Console() = default;

    // Mode 0 selects the 80x25 colour text screen; any other mode is error 5.
    void setTextMode(int mode);
    void setColour(int text, int background) { screen_.setColour(text, background); }
    void locate(int row, int column) { screen_.locate(row, column); }
    void printText(std::string_view text) { screen_.printText(text); }
    void printLine(std::string_view text) { screen_.printLine(text); }
    void clearScreen() { screen_.clearScreen(); }
    // Never waits long: "" when no key is waiting, else one key (a character, or
    // NUL followed by the scan code). Shows the screen first.
    std::string pollKey();
    // Sounds the bell; changes no cell and no cursor position. Shows the screen first.
    void beep();
    // Screen output of a command that the interpreter runs (see TextScreen).
    void writeCommandOutput(std::string_view text) { screen_.writeCommandOutput(text); }
    // Brings what is shown up to date with the model.
    void present() { show(screen_); }

    const TextScreen& screen() const { return screen_; }

  protected:
    virtual void show(const TextScreen& screen) = 0;
    virtual std::string nextKey() = 0;
    virtual void ring() = 0;

  private:
    TextScreen screen_;
};

}  // namespace fileopen
