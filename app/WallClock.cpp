/*
 * Supplies the time that DateTime::Now reads, from one shared state that Install fills and
 * Uninstall resets. Now computes each reading afresh, either from a fixed start plus elapsed
 * seconds or from the device's clock plus an offset, and adds the passed days to both.
 */
#include "app/WallClock.h"

#include <ctime>
#include <utility>

namespace Shinebox {
namespace {

using Halvek::DateTime;
using Halvek::TimeSpan;

struct State {
    bool installed = false;
    DateTime start;  // the bot clock's start, already shifted
    std::int64_t offsetTicks = 0;
    std::function<double()> elapsed;
    int passedDays = 0;
};

State& Clock() {
    static State state;
    return state;
}

// The device's local clock (DateTime::Now reads this clock while it is installed).
DateTime DeviceNow() {
    // Built from UtcNow, since Now would lead back into this clock while it is installed.
    // tm_gmtoff is seconds east of UTC, daylight saving included: two hours ahead adds 7200 s.
    const DateTime utc = DateTime::UtcNow();
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    return DateTime(utc.Ticks() +
                    static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

}  // namespace

void WallClock::Install(int offsetDays, std::function<double()> elapsed) {
    DateTime::SetNowSource({});
    State& state = Clock();
    // A fresh state also drops the passed days of an earlier install.
    state = State{};
    state.installed = true;
    state.offsetTicks = static_cast<std::int64_t>(offsetDays) * TimeSpan::TicksPerDay;
    state.elapsed = std::move(elapsed);
    if (state.elapsed) {
        // Date() cuts off the time of day: with an offset of 1 and the device at 14:30, the start
        // is 09:00 tomorrow.
        state.start = DateTime(DeviceNow().Date().Ticks() + state.offsetTicks)
                          .AddSeconds(kBotStartHour * 3600.0);
    }
    DateTime::SetNowSource([] { return WallClock::Now(); });
}

void WallClock::Uninstall() {
    Clock() = State{};
    DateTime::SetNowSource({});
}

void WallClock::PassDays(int days) {
    Clock().passedDays += days;
}

int WallClock::passedDays() {
    return Clock().passedDays;
}

DateTime WallClock::Now() {
    const State& state = Clock();
    // Without an install, DateTime::Now has no source leading back here, so this call does not
    // recurse.
    if (!state.installed) {
        return DateTime::Now();
    }
    const std::int64_t passed = static_cast<std::int64_t>(state.passedDays) * TimeSpan::TicksPerDay;
    if (state.elapsed) {
        return DateTime(state.start.AddSeconds(state.elapsed()).Ticks() + passed);
    }
    return DateTime(DeviceNow().Ticks() + state.offsetTicks + passed);
}

}  // namespace Shinebox
