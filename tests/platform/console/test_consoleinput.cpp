// Keys and mouse events from a console: a console without a mouse gives its keys
// to pollInput too, and pollKey passes mouse events over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fileopen/console.h"
#include "support/testconsole.h"

namespace fileopen::test {
namespace {

class KeysOnlyConsole : public Console {
  protected:
    void show(const TextScreen& /*screen*/) override {}
    std::string nextKey() override { return keys_.empty() ? "" : take(); }
    void ring() override {}

  private:
    std::string take() {
        std::string key = keys_.front();
        keys_.erase(keys_.begin());
        return key;
    }
    std::vector<std::string> keys_ = {"a", "\t"};
};

TEST(ConsoleInput, AConsoleWithoutAMouseGivesItsKeysToPollInput) {
    KeysOnlyConsole console;
    for (const std::string expected : {"a", "\t", ""}) {
        const InputEvent input = console.pollInput();
        EXPECT_EQ(input.key, expected);
        EXPECT_FALSE(input.mouse);
    }
}

TEST(ConsoleInput, PollKeyPassesMouseEventsOver) {
    MouseEvent click;
    click.row = 22;
    click.column = 27;
    TestConsole console;
    console.addInput({click, "a", click, click, "\t"});
    EXPECT_EQ(console.pollKey(), "a");
    EXPECT_EQ(console.pollKey(), "\t");
    EXPECT_EQ(console.keysLeft(), 0U);
}

}  // namespace
}  // namespace fileopen::test
