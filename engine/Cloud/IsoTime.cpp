/*
 * Splits a time point into UTC calendar fields and milliseconds and formats them.
 */
#include "engine/Cloud/IsoTime.h"

#include <ctime>

#include <fmt/core.h>

namespace Engine::Cloud {

std::string FormatIsoTime(SystemTime time) {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(time.time_since_epoch()).count();
    std::int64_t seconds = sinceEpoch / 1000;
    std::int64_t millis = sinceEpoch % 1000;
    // Division rounds toward zero, so times before 1970 borrow a second: -1 ms gives 0 and -1,
    // then -1 and 999.
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    const std::time_t whole = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&whole, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900,
                       utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

}  // namespace Engine::Cloud
