#pragma once

#include <memory>

#include "engine/Core/Prefab.h"

namespace Content {

// Where the registry's table finds the reward, more-coins and break popups' templates.
inline constexpr const char* kRewardPopupPath = "UI/RewardPopup";
inline constexpr const char* kMoreCoinPopupPath = "UI/MoreCoin";
inline constexpr const char* kBreakAdsPopupPath = "UI/BreakAdsPopup";

// The reward popup: "GET REWARD" (or "NEW GUN") on a ribbon over a soft panel, the reward's
// icon glowing over golden rays (or the gun turning in its preview), the amount, and the collect
// choices: "COLLECT" beside the "x2" ad offer, the single ad "CLAIM", or the plain "COLLECT" of
// a skin, with "No thanks" under an ad offer; the currency bar along the top.
std::shared_ptr<Engine::Prefab> MakeRewardPopupTemplate();

// The more-coins popup: "MORE COINS" over a pile of coins, the amount one ad pays, the green
// "FREE" ad button, a round close button and a dimmed surround that closes it too; the currency
// bar along the top.
std::shared_ptr<Engine::Prefab> MakeMoreCoinPopupTemplate();

// The break popup: "TAKE A BREAK!" over the item as washed so far, the stars earned, the slot
// the medium-rectangle ad is shown in, and "CONTINUE".
std::shared_ptr<Engine::Prefab> MakeBreakAdsPopupTemplate();

}  // namespace Content
