/*
 * Keeps the play-day count in two stored integers, which advance together when the date key passes
 * the stored one.
 */
#include "game/analytics/CohortDay.h"

#include "engine/Storage/Prefs.h"

namespace Halvek::Analytics {

int CohortDay::CurrentPlayDay() {
    return Engine::Prefs::GetInt(kCurrentPlayDay, -1);
}

int CohortDay::CurrentCohortDay() {
    return Engine::Prefs::GetInt(kCurrentCohortDay, -1);
}

int CohortDay::DateKey(const DateTime& date) {
    // 7 March 2024 gives 20240307.
    return date.Year() * 10000 + date.Month() * 100 + date.Day();
}

void CohortDay::CountStart(const DateTime& today) {
    const int key = DateKey(today);
    // The initial -1 is below any real key, so the first start counts.
    if (key <= CurrentPlayDay()) {
        return;
    }
    // The first count turns -1 into 0.
    Engine::Prefs::SetInt(kCurrentCohortDay, CurrentCohortDay() + 1);
    Engine::Prefs::SetInt(kCurrentPlayDay, key);
    Engine::Prefs::Save();
}

}  // namespace Halvek::Analytics
