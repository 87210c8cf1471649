// Dates and times as DIR lists them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/dirformat.h"

namespace fileopen::test {
namespace {

// Runs the test in a zone (UTC unless it sets another) and gives the zone back
// afterwards.
class DirDates : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        saved_ = zone != nullptr ? std::optional<std::string>(zone) : std::nullopt;
        inZone("UTC");
    }
    static void inZone(const char* zone) {
        setenv("TZ", zone, 1);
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

// Local times worked out from the offsets over a span are those of the C library,
// minute by minute, in zones whose offsets change (by an hour, by half an hour, at
// other times of day, in both hemispheres) and where they do not.
TEST_F(DirDates, LocalTimesOverASpanAreTheLibrarysOwn) {
    constexpr std::time_t day = 86400;
    constexpr std::time_t first = 1609459200 - day;  // 2020-12-31 00:00 UTC
    constexpr std::time_t last = first + 370 * day;
    for (const char* zone :
         {"UTC", "CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0",
          "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", "NZST-12NZDT,M9.5.0,M4.1.0/3", "<-0330>3:30"}) {
        inZone(zone);
        LocalTimes local;
        ASSERT_TRUE(local.cover(first, last, 500)) << zone;
        TimeText fromLibrary;
        TimeText fromOffsets(&local);
        for (std::time_t time = first; time <= last; time += 60) {
            ASSERT_EQ(fromOffsets.of(time), fromLibrary.of(time)) << zone << " at " << time;
        }
    }
}

// A span whose days are more than the budget, or that reaches millions of years
// away, is left to the library.
TEST_F(DirDates, LocalTimesKeepToTheirBudget) {
    constexpr std::time_t day = 86400;
    LocalTimes local;
    EXPECT_FALSE(local.cover(0, 100 * day, 50));
    EXPECT_TRUE(local.cover(0, 100 * day, 101));
    EXPECT_TRUE(local.cover(50 * day, 60 * day, 0)) << "within what is covered";
    EXPECT_FALSE(local.cover(std::numeric_limits<std::time_t>::min(), 0, 1000000));
    EXPECT_FALSE(local.cover(0, std::numeric_limits<std::time_t>::max(), 1000000));
}

}  // namespace
}  // namespace fileopen::test
