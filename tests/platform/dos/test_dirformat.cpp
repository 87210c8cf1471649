// Dates and times as DIR lists them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/dirformat.h"

namespace fileopen::test {
namespace {

// Runs the test in UTC and gives the zone back afterwards.
class DirDates : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        saved_ = zone != nullptr ? std::optional<std::string>(zone) : std::nullopt;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    std::optional<std::string> saved_;
};

TEST_F(DirDates, EachTimeShowsItsOwnMinute) {
    struct Case {
        std::time_t time;
        std::string text;
    };
    // In this order through one TimeText, as the entries of one listing go.
    const std::vector<Case> cases = {
        {0, "01-01-70  12:00a"},
        {50, "01-01-70  12:00a"},
        {-10, "12-31-69  11:59p"},
        {10, "01-01-70  12:00a"},
        {-50, "12-31-69  11:59p"},
        {-60, "12-31-69  11:59p"},
        {-61, "12-31-69  11:58p"},
        {13 * 3600 + 5 * 60, "01-01-70   1:05p"},
        {946684799, "12-31-99  11:59p"},
        {946684800, "01-01-00  12:00a"},
        {-2208988800 - 86400, "12-31-99  12:00a"},  // 1899
    };
    TimeText times;
    for (const Case& c : cases) {
        EXPECT_EQ(times.of(c.time), c.text) << c.time;
    }
}

}  // namespace
}  // namespace fileopen::test
