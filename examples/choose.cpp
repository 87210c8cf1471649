// choose: opens the file-open dialog and prints the host path of the chosen file.
#include <fileopen/fileopen.h>

#include <iostream>

int main() {
    try {
        if (const auto choice = fileopen::chooseFile()) {
            if (choice->hostPath.empty()) {  // a mask, a device, a link out of its drive
                std::cerr << "choose: " << choice->dosPathUtf8 << " names no host file\n";
                return 1;
            }
            std::cout << choice->hostPath << '\n';
        }
        return 0;
    } catch (const fileopen::Error& error) {
        std::cerr << "choose: " << error.what() << '\n';
        return 1;
    }
}
