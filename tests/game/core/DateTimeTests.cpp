/*
 * Checks the date type against known tick counts, calendar rules and the system clock. A date is a
 * count of ticks from the start of year 1, with ten million ticks to the second, and its calendar
 * fields are derived from that count. Differences between dates give a TimeSpan.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "game/core/DateTime.h"

using Halvek::DateTime;
using Halvek::TimeSpan;

namespace {

TEST(DateTime, TicksOfKnownDates) {
    struct Case {
        int y, mo, d, h, mi, s;
        std::int64_t ticks;
    };
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0},
        {1970, 1, 1, 0, 0, 0, 621355968000000000},
        {2000, 2, 29, 12, 30, 15, 630874242150000000},
        {2024, 12, 31, 23, 59, 59, 638712863990000000},
    };
    for (const Case& c : cases) {
        const DateTime date(c.y, c.mo, c.d, c.h, c.mi, c.s);
        // For 1970 the count is 719162 days of 864000000000 ticks each, which gives
        // 621355968000000000.
        EXPECT_EQ(date.Ticks(), c.ticks) << c.y;
        const DateTime back(c.ticks);
        EXPECT_EQ(back.Year(), c.y);
        EXPECT_EQ(back.Month(), c.mo);
        EXPECT_EQ(back.Day(), c.d);
        EXPECT_EQ(back.Hour(), c.h);
        EXPECT_EQ(back.Minute(), c.mi);
        EXPECT_EQ(back.Second(), c.s);
    }
}

TEST(DateTime, DayOfYearAcrossLeapYears) {
    EXPECT_EQ(DateTime(2023, 1, 1).DayOfYear(), 1);
    EXPECT_EQ(DateTime(2023, 12, 31).DayOfYear(), 365);
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
    // 31 days of January, 29 of February and 1 of March make 61.
    EXPECT_EQ(DateTime(2024, 3, 1).DayOfYear(), 61);
    // Century years are leap years only when divisible by 400, so this is 31 + 28 + 1 = 60.
    EXPECT_EQ(DateTime(1900, 3, 1).DayOfYear(), 60) << "1900 is not a leap year";
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
}

TEST(DateTime, SavedTickOneReadsAsTheEarliestDate) {
    const DateTime earliest(1);
    EXPECT_EQ(earliest.ToString(), "0001-01-01 00:00:00");
    // One tick is far less than a second, and Date drops the time of day, which leaves tick 0.
    EXPECT_EQ(earliest.Date(), DateTime::MinValue());
}

TEST(DateTime, UtcNowMatchesTheSystemClockAndArithmeticIsInTicks) {
    const auto unixSeconds = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    const DateTime now = DateTime::UtcNow();
    // The two clocks are read one after the other and cut to whole seconds, hence the tolerance of
    // 2.
    EXPECT_NEAR(static_cast<double>((now.Ticks() - DateTime::UnixEpochTicks) / 10'000'000),
                static_cast<double>(unixSeconds), 2.0);
    const double localOffset = (DateTime::Now() - now).TotalHours();
    // Local time is at most 14 hours from UTC; the extra 0.01 hour, 36 seconds, covers the gap
    // between the two readings.
    EXPECT_LE(std::abs(localOffset), 14.01);

    const DateTime later = now.AddSeconds(90.5).AddDays(1);
    EXPECT_DOUBLE_EQ((later - now).TotalSeconds(), 86400 + 90.5);
    EXPECT_LT(now, later);
}

}  // namespace
