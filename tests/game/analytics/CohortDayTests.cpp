#include <gtest/gtest.h>

#include "engine/Storage/Prefs.h"
#include "engine/Testing/TestWorld.h"
#include "game/analytics/CohortDay.h"

namespace {

using Halvek::DateTime;
using Halvek::Analytics::CohortDay;

TEST(CohortDay, CountsDistinctLaterDatesFromZero) {
    Engine::Testing::TestWorld test;
    EXPECT_EQ(CohortDay::CurrentCohortDay(), -1);
    EXPECT_EQ(CohortDay::CurrentPlayDay(), -1);

    struct Start {
        DateTime when;
        int cohortDay;
    };
    const Start starts[] = {
        {DateTime(2024, 12, 30, 23, 59), 0},  // first start ever
        {DateTime(2024, 12, 30, 8, 0), 0},    // the same date again
        {DateTime(2024, 12, 31, 0, 1), 1},
        {DateTime(2025, 1, 1), 2},    // a later year with a smaller month and day
        {DateTime(2024, 12, 31), 2},  // the clock set back
        {DateTime(2025, 1, 9), 3},    // days without a start do not count
    };
    for (const Start& start : starts) {
        CohortDay::CountStart(start.when);
        EXPECT_EQ(CohortDay::CurrentCohortDay(), start.cohortDay) << start.when.ToString();
    }
    EXPECT_EQ(CohortDay::CurrentPlayDay(), 20250109);
    EXPECT_EQ(Engine::Prefs::GetInt("CurrentCohortDay", -1), 3) << "kept in the preference store";
}

}  // namespace
