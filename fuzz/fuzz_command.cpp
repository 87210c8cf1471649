// The interpreter's command-line parser with DIR, CD and drive changes: each line
// of the input is one command line, run in order on a fresh machine over the fuzz
// tree. Nothing may crash; the only failure that ends the program is a line over
// the length limit; the current directory stays a path of valid 8.3 names; and
// nothing is written outside the mapped drives.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzztree.h"
#include "platform/dos/dosservices.h"
#include "platform/dos/interpreter.h"
#include "platform/dos/shortnames.h"
#include "platform/errortrap.h"

namespace fileopen::fuzz {
namespace {

bool isValidDirectoryText(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\\', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (!isValidShortName(text.substr(start, end - start))) {
            return false;
        }
        start = end + 1;
    }
    return text.empty() || text.back() != '\\';
}

void runLine(DosServices& dos, std::string_view line) {
    try {
        dos.runCommand(line);
    } catch (const FatalError& error) {
        if (error.code() != 5 || line.size() <= longestCommandLine) {
            finding("runCommand ended the program");
        }
    }
}

}  // namespace
}  // namespace fileopen::fuzz

// NOLINTNEXTLINE(readability-identifier-naming): the name libFuzzer calls
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace fileopen;
    using namespace fileopen::fuzz;
    FuzzTree& tree = fuzzTree();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    DosServices dos(tree.drives(), {{"COMSPEC", "C:\\COMMAND.COM"}}, tree.hostPath("c"));
    dos.errorTrap.on = true;
    std::string screen;
    dos.setScreenOutput([&screen](std::string_view text) { screen.append(text); });
    for (const std::string_view line : inputLines(input, 8)) {
        runLine(dos, line);
        if (dos.currentDrive() != 'C' && dos.currentDrive() != 'D') {
            finding("the current drive is not a mapped drive");
        }
        const auto directory = dos.getCurrentDirectory();
        if (!directory || !isValidDirectoryText(*directory)) {
            finding("the current directory is not a path of 8.3 names");
        }
    }
    if (!tree.nothingOutside()) {
        finding("a file appeared outside the mapped drives");
    }
    if (input.find('>') != std::string_view::npos) {
        tree.restore();
    }
    return 0;
}
