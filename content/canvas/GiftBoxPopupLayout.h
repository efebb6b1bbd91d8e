#pragma once

#include <memory>

#include "engine/Core/Prefab.h"

namespace Content {

// Where the registry's table finds the gift box popup's template.
inline constexpr const char* kGiftBoxPopupPath = "UI/GiftBoxPopup";

// The gift box popup: "A GIFT FOR YOU!" on a ribbon at the top, the level scene's gift box seen
// through the middle (presses there go to the box), the gift gun turning in its preview over
// golden rays once the box is open, "OPEN" and then "COLLECT" at the bottom, with the shared
// pop-in / pop-out animation.
std::shared_ptr<Engine::Prefab> MakeGiftBoxPopupTemplate();

}  // namespace Content
