// A console for tests: the real screen model, keys and mouse events from a script,
// beeps counted.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "fileopen/console.h"
#include "platform/console/keys.h"

namespace fileopen::test {

// Thrown when the code under test polls for a key after the script has run out,
// so that a test fails at once instead of hanging.
class KeyScriptExhausted : public std::runtime_error {
  public:
    KeyScriptExhausted()
        : std::runtime_error("the key script has run out but the code keeps polling") {}
};

class TestConsole : public Console {
  public:
    explicit TestConsole(const std::vector<std::string>& keys = {}) { addKeys(keys); }

    void addKeys(const std::vector<std::string>& keys) {
        keys_.insert(keys_.end(), keys.begin(), keys.end());
    }
    // Keys and mouse events, handed out in this order after those added before.
    void addInput(const std::vector<InputEvent>& input) {
        keys_.insert(keys_.end(), input.begin(), input.end());
    }
    // Runs the action just before the key with this index (counted from 0 over all
    // keys and mouse events ever added) is handed out: a change on disk between two keys.
    void beforeKey(std::size_t index, std::function<void()> action) {
        actions_[index] = std::move(action);
    }
    int beeps() const { return beeps_; }
    std::size_t keysLeft() const { return keys_.size() - next_; }

  protected:
    void show(const TextScreen& /*screen*/) override {}
    std::string nextKey() override {
        return keys::firstKey([this] { return nextInput(); });
    }
    InputEvent nextInput() override {
        if (next_ >= keys_.size()) {
            throw KeyScriptExhausted();
        }
        if (const auto action = actions_.find(next_); action != actions_.end()) {
            action->second();
        }
        return keys_[next_++];
    }
    void ring() override { ++beeps_; }

  private:
    std::vector<InputEvent> keys_;
    std::map<std::size_t, std::function<void()>> actions_;
    std::size_t next_ = 0;
    int beeps_ = 0;
};

}  // namespace fileopen::test
