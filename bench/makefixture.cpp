// fileopen_fixture DIRECTORY COUNT: makes the benchmark fixture of COUNT files (and
// its 50 subdirectories) in DIRECTORY, which is created.
#include <sys/stat.h>

#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

#include "bench/fixtures.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: fileopen_fixture DIRECTORY COUNT\n";
        return 2;
    }
    const std::string directory = argv[1];
    const long count = std::strtol(argv[2], nullptr, 10);
    if (count < 0 || mkdir(directory.c_str(), 0755) != 0) {
        std::cerr << "fileopen_fixture: cannot create " << directory << "\n";
        return 1;
    }
    try {
        fileopen::bench::makeFixture(directory, static_cast<std::size_t>(count));
    } catch (const std::runtime_error& failure) {
        std::cerr << "fileopen_fixture: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}
