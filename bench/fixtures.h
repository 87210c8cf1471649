// Fixture directories for the benchmarks: files with the names of a real home or
// project directory (camera files, office documents with spaces, source files,
// logs, short names, long descriptive names up to 250 bytes, about 1% non-ASCII;
// 38 bytes on average, about 80% longer than 15), varied sizes and times, plus 50
// subdirectories. No name starts with a dot. The same count always gives the same
// names.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace fileopen::bench {

constexpr std::size_t fixtureSubdirectories = 50;
// The first file and the first directory: no other name starts with "0", so they
// sort first in every order and mark a drawn list.
constexpr const char* firstFixtureFile = "00-README.txt";
constexpr const char* firstFixtureDirectory = "00-archive";

// The host names of the files of a fixture with this many files, all distinct,
// firstFixtureFile first.
std::vector<std::string> fixtureFileNames(std::size_t count);
// The host names of its subdirectories, firstFixtureDirectory first.
std::vector<std::string> fixtureDirectoryNames();

// Makes the fixture in `directory`, which must exist and be empty. Throws
// std::runtime_error when a file cannot be made.
void makeFixture(const std::string& directory, std::size_t fileCount);

// A fresh temporary directory (mkdtemp under TMPDIR or /tmp) and its removal.
std::string makeTemporaryDirectory(const std::string& prefix);
void removeTree(const std::string& directory);

}  // namespace fileopen::bench
