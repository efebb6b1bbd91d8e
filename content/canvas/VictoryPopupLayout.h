#pragma once

#include <memory>

#include "engine/Core/Prefab.h"

namespace Content {

// Where the registry's table finds the victory popup's template.
inline constexpr const char* kVictoryPopupPath = "UI/WinPopup";

// The victory popup: golden rays turning behind the cleaned item in its preview, "LEVEL
// COMPLETE!" on a ribbon, the three stars in an arc, the item's name, the coins earned on a
// pill, the green "x3" ad offer and the quiet "No thanks" under it, an empty slot at the bottom
// for the promotion strip, and the shared pop-in / pop-out animation.
std::shared_ptr<Engine::Prefab> MakeVictoryPopupTemplate();

}  // namespace Content
