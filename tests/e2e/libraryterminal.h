// A terminal description whose cursor addressing is not the ANSI one (the same
// move, written as HVP): the console draws through the terminal library there.
// TERMINFO names the directory it is compiled into.
#pragma once

#include <string>

namespace fileopen::test {

class LibraryTerminal {
  public:
    LibraryTerminal();
    LibraryTerminal(const LibraryTerminal&) = delete;
    LibraryTerminal& operator=(const LibraryTerminal&) = delete;
    ~LibraryTerminal();

    bool compiled() const { return compiled_; }
    // TERM and TERMINFO for a program's environment.
    std::string environment() const { return "TERM=fileopen-hvp TERMINFO='" + directory_ + "'"; }

  private:
    std::string directory_;
    bool compiled_ = false;
};

}  // namespace fileopen::test
