// Fixture directories for the benchmarks: files with realistic mixed names (short
// ones that keep their name, long ones that get ~n tails, some with accents and a
// few hidden), sizes and times, plus 50 subdirectories. The same count always gives
// the same names.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace fileopen::bench {

constexpr std::size_t fixtureSubdirectories = 50;

// The host names of the files of a fixture with this many files. The first one
// sorts first in every order ("0000-first.txt").
std::vector<std::string> fixtureFileNames(std::size_t count);
// The host names of its subdirectories; the first sorts first ("0000-first-dir").
std::vector<std::string> fixtureDirectoryNames();

// Makes the fixture in `directory`, which must exist and be empty. Throws
// std::runtime_error when a file cannot be made.
void makeFixture(const std::string& directory, std::size_t fileCount);

// A fresh temporary directory (mkdtemp under TMPDIR or /tmp) and its removal.
std::string makeTemporaryDirectory(const std::string& prefix);
void removeTree(const std::string& directory);

}  // namespace fileopen::bench
