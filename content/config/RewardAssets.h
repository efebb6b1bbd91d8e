#pragma once

#include <memory>

#include "game/rewards/DailyRewardConfig.h"
#include "game/rewards/SpinConfigResources.h"

namespace Content {

// The lucky wheel's eight pieces (in the order of the wheel face, clockwise from the top), their
// weights and amounts, the free spin's cooldown and the coins of an all-owned item piece.
std::shared_ptr<const DuraVediZozave::Spin::SpinConfigResources> LuckySpinConfig();

// The daily reward's seven days: coins, diamonds (day 3), a knife (day 5), coins and diamonds
// (day 6) and a water gun (day 7).
std::shared_ptr<const DuraVediZozave::DailyReward::DailyRewardConfig> DailyRewardCalendar();

}  // namespace Content
