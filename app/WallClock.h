#pragma once

#include <functional>

#include "game/core/DateTime.h"

namespace Shinebox {

// The game's wall clock (what Halvek::DateTime::Now reads: the daily reward's day, the wheel's
// free-spin countdown, the hour of the first open), set up from the command line.
//   - Plain runs: the device's clock, shifted by whole days (--clock-offset-days, QA).
//   - Bot runs: a clock of the run's own that starts at the start day's 09:00 (shifted the same
//     way) and moves with the game's frames (`elapsed`, seconds at the fixed step), plus the days
//     the bot lets pass between levels (PassDays). A run with a seed thus sees the same hours on
//     every machine and at any speed, and the daily reward and the free spin come round when the
//     bot lets a day pass.
// Install replaces the clock until Uninstall (or the next Install). Main thread only.
class WallClock {
public:
    // `offsetDays` shifts the clock; with `elapsed`, it is the bot's clock described above.
    static void Install(int offsetDays, std::function<double()> elapsed = {});
    static void Uninstall();
    // Bot runs: the clock jumps `days` days ahead (and stays ahead).
    static void PassDays(int days);
    static int passedDays();
    // What the clock reads now.
    static Halvek::DateTime Now();

    // The bot clock's hour of day at its start.
    static constexpr int kBotStartHour = 9;
};

}  // namespace Shinebox
