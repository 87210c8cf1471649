// The failure to make the dialog's private scratch directory.
#pragma once

#include <stdexcept>
#include <string>

namespace fileopen {

// Thrown before anything of the dialog is drawn when no private scratch directory
// can be made in the temporary directory (missing, or not writable).
class ScratchDirectoryError : public std::runtime_error {
  public:
    explicit ScratchDirectoryError(const std::string& tempDir);
    const std::string& tempDir() const { return tempDir_; }

  private:
    std::string tempDir_;
};

}  // namespace fileopen
