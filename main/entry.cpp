#include "main/entry.h"

#include "fileopen/fileopen.h"

namespace fileopen {

std::string runEntry(Console& console, DosMachine& dos) {
    console.setTextMode(0);
    console.setColour(7, 0);
    console.clearScreen();
    const std::string title =
        "Datei \x94"
        "ffnen";  // code page 437
    std::string mask = "*.*";
    std::string result = fileOpenDialog(console, dos, title, mask);
    console.setColour(7, 0);
    console.clearScreen();
    console.printLine(result);
    return result;
}

}  // namespace fileopen
