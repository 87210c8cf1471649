/*
 * Writes a terminfo source into a fresh temporary directory, compiles it there with tic, and
 * deletes the directory again on destruction.
 */
#include "e2e/libraryterminal.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fileopen::test {

LibraryTerminal::LibraryTerminal() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "fileopen-terminfo-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
        directory_ = pattern;
    }
    // The cup string keeps %i for 1-based positions but ends in f, the final byte of HVP, where
    // CUP has H; use= takes the rest from tmux-256color.
    std::ofstream(directory_ + "/hvp.src")
        << "fileopen-hvp|tmux-256color placing the cursor with HVP,\n"
        << "\tcup=\\E[%i%p1%d;%p2%df, use=tmux-256color,\n";
    const std::string command = "tic -x -o '" + directory_ + "' '" + directory_ + "/hvp.src'";
    compiled_ = !directory_.empty() && std::system(command.c_str()) == 0;
}

LibraryTerminal::~LibraryTerminal() {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

}  // namespace fileopen::test
