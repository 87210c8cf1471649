// twodialogs: opens the file-open dialog twice in one run, first for any file and
// then for text files, and prints both choices (an empty line for a cancelled
// dialog) once the terminal has been given back.
#include <fileopen/fileopen.h>

#include <iostream>
#include <memory>
#include <string>

int main() {
    try {
        fileopen::DosMachine dos = fileopen::DosMachine::fromHost();
        std::unique_ptr<fileopen::TerminalConsole> console = fileopen::TerminalConsole::open();
        std::string anyFile;
        std::string textFile;
        try {
            console->setTextMode(0);
            console->setColour(7, 0);
            console->clearScreen();
            std::string mask = "*.*";
            anyFile = fileopen::fileOpenDialog(*console, dos, "Beliebige Datei", mask);
            console->setColour(7, 0);
            console->clearScreen();
            // The second call starts where the first one left the current directory
            // and reuses the drives the first call found.
            mask = "*.TXT";
            textFile = fileopen::fileOpenDialog(*console, dos, "Textdatei", mask);
        } catch (const fileopen::FatalError& failure) {
            console->close(false);
            std::cerr << "twodialogs: " << failure.what() << '\n';
            return 1;
        }
        console->close(false);
        // The dialog's results are code page 437; the terminal wants UTF-8.
        std::cout << fileopen::cp437ToUtf8(anyFile) << '\n'
                  << fileopen::cp437ToUtf8(textFile) << '\n';
        return 0;
    } catch (const fileopen::DriveTableError& failure) {
        std::cerr << "twodialogs: " << failure.what() << '\n';
        return 2;
    } catch (const fileopen::NoTerminalError& failure) {
        std::cerr << "twodialogs: " << failure.what() << '\n';
        return 2;
    } catch (const fileopen::ScratchDirectoryError& failure) {
        std::cerr << "twodialogs: " << failure.what() << '\n';
        return 1;
    }
}
