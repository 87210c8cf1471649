/*
 * Creates a uniquely named directory under the system's temporary directory, gives tests file
 * operations on paths relative to it, and deletes it in the destructor. The methods share only the
 * root path, which the constructor sets.
 */
#include "support/fixturetree.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace fileopen::test {

namespace fs = std::filesystem;

FixtureTree::FixtureTree() {
    std::string pattern = (fs::temp_directory_path() / "fileopen-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so the pattern holds the real path
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a fixture directory");
    }
    // Links in the temporary path are resolved, so that the root compares equal to paths resolved
    // elsewhere.
    root_ = fs::canonical(pattern);
}

FixtureTree::~FixtureTree() {
    // Errors are collected and dropped because an exception leaving a destructor would end the
    // test program.
    std::error_code ignored;
    // Give back every permission a test took away, so that everything can go.
    for (auto it = fs::recursive_directory_iterator(
             root_, fs::directory_options::skip_permission_denied, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // is_directory() follows links; without the second check, permissions of a link's target
        // outside the tree would change.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            // The walk enters a directory only on the next increment, so the permission arrives in
            // time.
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    // The walk does not visit the root itself. If the root was locked, the walk above saw nothing,
    // and the passes below open what lies beneath.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (int pass = 0; pass < 3 && fs::exists(root_, ignored); ++pass) {
        for (auto it = fs::recursive_directory_iterator(root_, ignored);
             it != fs::recursive_directory_iterator(); it.increment(ignored)) {
            if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
            }
        }
        fs::remove_all(root_, ignored);
    }
}

fs::path FixtureTree::makeDirectory(const std::string& relative) const {
    fs::path dir = root_ / relative;
    fs::create_directories(dir);
    return dir;
}

fs::path FixtureTree::writeFile(const std::string& relative, const std::string& contents) const {
    fs::path file = root_ / relative;
    fs::create_directories(file.parent_path());
    // The stream closes on return, so the contents are written out before the caller goes on. An
    // existing file is replaced.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << contents;
    return file;
}

std::string FixtureTree::readFile(const std::string& relative) const {
    std::ifstream in(root_ / relative, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened reads as "", just like an empty one; exists() tells them apart.
    text << in.rdbuf();
    return text.str();
}

bool FixtureTree::exists(const std::string& relative) const {
    std::error_code ignored;
    // The link itself is examined, so a dangling link counts as existing.
    return fs::exists(fs::symlink_status(root_ / relative, ignored));
}

}  // namespace fileopen::test
