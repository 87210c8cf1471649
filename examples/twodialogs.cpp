// twodialogs: opens the file-open dialog twice in one run on the library's lower
// level, first for any file and then for text files, and prints both choices (an
// empty line for a cancelled dialog) once the terminal has been given back.
#include <fileopen/fileopen.h>

#include <iostream>
#include <memory>
#include <string>

int main() {
    std::string anyFile;
    std::string textFile;
    try {
        fileopen::DosMachine dos = fileopen::DosMachine::fromHost();
        // Given back when it goes, also when a dialog fails.
        const std::unique_ptr<fileopen::TerminalConsole> console =
            fileopen::TerminalConsole::open();
        console->setTextMode(0);
        console->setColour(7, 0);
        console->clearScreen();
        // Titles, masks and results are code page 437; the library converts.
        std::string mask = "*.*";
        anyFile =
            fileopen::fileOpenDialog(*console, dos, fileopen::utf8ToCp437("Beliebige Datei"), mask);
        console->setColour(7, 0);
        console->clearScreen();
        // The second call starts where the first one left the current directory
        // and reuses the drives the first call found.
        mask = "*.TXT";
        textFile = fileopen::fileOpenDialog(*console, dos,
                                            fileopen::utf8ToCp437("Textdatei öffnen"), mask);
        console->close(false);
    } catch (const fileopen::Error& failure) {
        std::cerr << "twodialogs: " << failure.what() << '\n';
        return 1;
    }
    std::cout << fileopen::cp437ToUtf8(anyFile) << '\n' << fileopen::cp437ToUtf8(textFile) << '\n';
    return 0;
}
