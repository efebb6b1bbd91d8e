#pragma once

#include <memory>

#include "engine/Core/Prefab.h"

namespace Content {

// Where the registry's table finds the rare-relic popup's template.
inline constexpr const char* kRareRelicPopupPath = "UI/RareRelicPopup";

// The rare-relic popup: a dimmed backdrop, "RARE RELIC!" on a ribbon, the relic turning slowly
// in its preview over golden rays, its name, and the "COLLECT" and "AUCTION" buttons, with the
// shared pop-in / pop-out animation.
std::shared_ptr<Engine::Prefab> MakeRareRelicPopupTemplate();

}  // namespace Content
