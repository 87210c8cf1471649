// The locale's character set (LC_ALL) for the length of a test.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace fileopen::test {

class LocaleSetting {
  public:
    explicit LocaleSetting(const char* locale) {
        if (const char* old = std::getenv("LC_ALL")) {
            saved_ = old;
        }
        setenv("LC_ALL", locale, 1);
    }
    LocaleSetting(const LocaleSetting&) = delete;
    LocaleSetting& operator=(const LocaleSetting&) = delete;
    ~LocaleSetting() {
        if (saved_) {
            setenv("LC_ALL", saved_->c_str(), 1);
        } else {
            unsetenv("LC_ALL");
        }
    }

  private:
    std::optional<std::string> saved_;
};

}  // namespace fileopen::test
