#pragma once

#include <memory>

#include "game/rewards/SpinConfigResources.h"

namespace Content {

// The lucky wheel's eight pieces (in the order of the wheel face, clockwise from the top), their
// weights and amounts, the free spin's cooldown and the coins of an all-owned item piece.
std::shared_ptr<const DuraVediZozave::Spin::SpinConfigResources> LuckySpinConfig();

}  // namespace Content
