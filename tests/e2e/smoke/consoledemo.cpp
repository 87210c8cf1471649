// Draws a box with the code page 437 line characters, "ö" and coloured text through
// the terminal console, waits for a key and leaves the key's bytes on the screen
// (or prints them when standard output is not the terminal). With
// --terminal-colours it draws in the terminal's own colours.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "fileopen/terminal.h"

namespace {

using fileopen::Console;

constexpr int left = 3;
constexpr int right = 42;
constexpr int inner = right - left - 1;

std::string repeated(char character, int count) {
    return std::string(static_cast<std::size_t>(count), character);
}

std::string padded(const std::string& text) {
    return text + repeated(' ', inner - static_cast<int>(text.size()));
}

void drawLine(Console& console, int row, char first, char fill, char last) {
    console.setColour(0, 7);
    console.locate(row, left);
    console.printText(std::string(1, first) + repeated(fill, inner) + std::string(1, last));
}

// A row of the box: frame in 0 on 7, the inside in the given colours.
void drawRow(Console& console, int row, const std::string& text, int colour, int background) {
    drawLine(console, row, '\xB3', ' ', '\xB3');
    console.setColour(colour, background);
    console.locate(row, left + 1);
    console.printText(padded(text));
}

void draw(Console& console) {
    console.setTextMode(0);
    console.setColour(7, 0);
    console.clearScreen();
    drawLine(console, 2, '\xDA', '\xC4', '\xBF');
    drawRow(console, 3,
            " Datei \x94"
            "ffnen",
            0, 3);
    drawLine(console, 4, '\xC3', '\xC4', '\xB4');
    drawRow(console, 5, " Hervorgehoben", 15, 7);
    drawRow(console, 6, " Farben:", 0, 7);
    // The sixteen text colours as hex digits on black; 0 on grey to be seen.
    console.locate(6, left + 10);
    for (int colour = 0; colour < 16; ++colour) {
        console.setColour(colour, colour == 0 ? 7 : 0);
        console.printText(std::string(1, "0123456789ABCDEF"[colour]));
    }
    drawRow(console, 7,
            " Taste dr\x81"
            "cken",
            0, 7);
    drawLine(console, 8, '\xC0', '\xC4', '\xD9');
}

std::string describe(const std::string& key) {
    std::string text = "key:";
    for (const char byte : key) {
        text += " " + std::to_string(static_cast<unsigned char>(byte));
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    fileopen::TerminalOptions options;
    options.terminalColours = argc > 1 && std::string_view(argv[1]) == "--terminal-colours";
    std::unique_ptr<fileopen::TerminalConsole> console;
    try {
        console = fileopen::TerminalConsole::open(options);
    } catch (const fileopen::NoTerminalError& error) {
        std::fprintf(stderr, "consoledemo: %s\n", error.what());
        return 1;
    }
    draw(*console);
    std::string key;
    while (key.empty()) {
        key = console->pollKey();
    }
    const bool onTerminal = isatty(STDOUT_FILENO) != 0;
    console->setColour(7, 0);
    console->clearScreen();
    console->printLine(describe(key));
    console->close(onTerminal);
    if (!onTerminal) {
        std::printf("%s\n", describe(key).c_str());
    }
    return 0;
}
