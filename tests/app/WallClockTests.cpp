/*
 * Checks the replaceable clock behind DateTime::Now and the command-line option that sets its
 * offset. Install takes an offset in days and, optionally, a function giving elapsed seconds:
 * without it the clock follows real time, with it the test decides how time moves. The option test
 * only parses text and installs nothing, so it needs no fixture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/Options.h"
#include "app/WallClock.h"

using Halvek::DateTime;
using Halvek::TimeSpan;
using Shinebox::WallClock;

namespace {

struct WallClockTest : ::testing::Test {
    // The installed clock is shared by the whole process, so it is removed even when a test fails
    // halfway.
    void TearDown() override { WallClock::Uninstall(); }
};

double DaysBetween(DateTime later, DateTime earlier) {
    return (later - earlier).TotalDays();
}

TEST_F(WallClockTest, AnOffsetShiftsTheGamesClockByWholeDaysEitherWay) {
    const DateTime device = DateTime::Now();
    WallClock::Install(3);
    // The tolerance is one second written in days, since real time passes between the two
    // readings.
    EXPECT_NEAR(DaysBetween(DateTime::Now(), device), 3.0, 1.0 / 86400.0);
    // A second Install replaces the first offset: the result is -400 days, not -397.
    WallClock::Install(-400);
    EXPECT_NEAR(DaysBetween(DateTime::Now(), device), -400.0, 1.0 / 86400.0);
    WallClock::Uninstall();
    EXPECT_NEAR(DaysBetween(DateTime::Now(), device), 0.0, 1.0 / 86400.0);
}

TEST_F(WallClockTest, ABotsClockStartsAtNineMovesWithItsFramesAndTheDaysItLetsPass) {
    double seconds = 0.0;
    const DateTime today = DateTime::Now().Date();
    // seconds is captured by reference, so assigning to it below moves the clock at once.
    WallClock::Install(2, [&seconds] { return seconds; });
    const DateTime start = DateTime::Now();
    // Equality can be exact because no real time enters: the clock reads 09:00 two days after
    // today, whatever the hour of the run.
    EXPECT_EQ(start, today.AddDays(2).AddSeconds(9 * 3600.0));
    seconds = 90.5;
    EXPECT_EQ(DateTime::Now(), start.AddSeconds(90.5));
    WallClock::PassDays(1);
    WallClock::PassDays(2);
    EXPECT_EQ(WallClock::passedDays(), 3);
    // Passed days add up and leave the time of day alone: 2 days of offset and 3 passed give
    // 09:01:30.5 five days after today.
    EXPECT_EQ(DateTime::Now(), start.AddSeconds(90.5).AddDays(3));
    EXPECT_EQ(DateTime::Now().DayOfYear(), start.AddDays(3).DayOfYear());
}

TEST(WallClockOption, TakesWholeDaysWithinACenturyAndIsListedInTheHelp) {
    using Shinebox::ParseOptions;
    using Status = Shinebox::ParseResult::Status;
    EXPECT_EQ(ParseOptions({}).options.clockOffsetDays, 0);
    // The first entry spells out std::pair so that the element type can be deduced for the others.
    for (const auto& [text, days] : {std::pair{"7", 7}, {"-30", -30}, {"36500", 36500}}) {
        const auto r = ParseOptions({"--clock-offset-days", text});
        ASSERT_EQ(r.status, Status::Run) << r.message;
        EXPECT_EQ(r.options.clockOffsetDays, days);
    }
    // 36500 is accepted above and 36501 refused here, which fixes the upper limit. A leading minus
    // is allowed but a leading plus is not.
    for (const char* bad : {"1.5", "", "x", "36501", "-36501", "+3"}) {
        const auto r = ParseOptions({"--clock-offset-days", bad});
        EXPECT_EQ(r.status, Status::ExitUsage) << bad;
        EXPECT_NE(r.message.find("--clock-offset-days"), std::string::npos) << r.message;
    }
    EXPECT_NE(Shinebox::HelpText().find("--clock-offset-days N"), std::string::npos);
}

}  // namespace
