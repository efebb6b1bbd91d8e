#pragma once

#include "game/core/DateTime.h"

namespace Halvek::Analytics {

// How many distinct calendar days the game has been started on, kept in the preference store:
// "CurrentPlayDay" (the date key of the last counted start) and "CurrentCohortDay" (0 on the
// first day), both -1 until the first count. It names the app-open ad events ("_d3"). Main
// thread.
class CohortDay {
public:
    static constexpr const char* kCurrentPlayDay = "CurrentPlayDay";
    static constexpr const char* kCurrentCohortDay = "CurrentCohortDay";
    // The "_d<day>" events stop after this day.
    static constexpr int kLastReportedDay = 7;

    static int CurrentPlayDay();
    static int CurrentCohortDay();

    // Counts a start on `today`'s local date once per date: a date later than the last counted
    // one adds a day (a clock set back changes nothing). Saves the store.
    static void CountStart(const DateTime& today = DateTime::Now());

    // yyyymmdd: a later date always gives a larger key.
    static int DateKey(const DateTime& date);
};

}  // namespace Halvek::Analytics
