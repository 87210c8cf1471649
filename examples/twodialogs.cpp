// twodialogs: opens the file-open dialog twice in one run, first for any file and
// then for text files, and prints both choices (an empty line for a cancelled
// dialog) once the terminal has been given back.
#include <fileopen.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

namespace {

// The dialog's results are code page 437; the terminal wants UTF-8.
std::string utf8FromCp437(std::string_view text) {
    std::string out;
    for (const char c : text) {
        out += fileopen::encodeUtf8(fileopen::cp437ToUnicode(static_cast<std::uint8_t>(c)));
    }
    return out;
}

}  // namespace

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
            fileopen::writeErrorReport(*console, failure.code());
            console->close(true);
            return 1;
        }
        console->close(false);
        std::cout << utf8FromCp437(anyFile) << '\n' << utf8FromCp437(textFile) << '\n';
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
