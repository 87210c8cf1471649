// A temporary host directory tree for tests, removed when the test ends.
#pragma once

#include <filesystem>
#include <string>

namespace fileopen::test {

class FixtureTree {
  public:
    FixtureTree();
    FixtureTree(const FixtureTree&) = delete;
    FixtureTree& operator=(const FixtureTree&) = delete;
    ~FixtureTree();

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path path(const std::string& relative) const { return root_ / relative; }
    // Creates the directory and its parents.
    std::filesystem::path makeDirectory(const std::string& relative) const;
    // Creates the file (and its parent directories) with the given contents.
    std::filesystem::path writeFile(const std::string& relative,
                                    const std::string& contents = "") const;
    std::string readFile(const std::string& relative) const;
    bool exists(const std::string& relative) const;

  private:
    std::filesystem::path root_;
};

}  // namespace fileopen::test
