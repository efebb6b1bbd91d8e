#pragma once

#include <memory>

#include "engine/Core/Prefab.h"

namespace Content {

// Where the registry's table finds the daily reward popup's template.
inline constexpr const char* kDailyRewardPopupPath = "UI/DailyRewardPopup";

// The daily reward popup: "DAILY REWARD" on the panel's ribbon, seven day tiles (three, three
// and a wide seventh), the claim or x2 button with "No thanks" under it, a close button shown
// when nothing can be claimed, and the currency bar the coins fly to.
std::shared_ptr<Engine::Prefab> MakeDailyRewardPopupTemplate();

}  // namespace Content
