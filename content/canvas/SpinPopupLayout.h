#pragma once

#include <memory>

#include "engine/Core/Prefab.h"

namespace Content {

// Where the registry's table finds the lucky wheel popup's template.
inline constexpr const char* kSpinPopupPath = "UI/SpinPopup";

// The lucky wheel popup: "LUCKY SPIN" on the panel's ribbon, the eight-piece wheel with its
// pointer at the top, the six-step progress bar (coins half-way, a gun at the end), "SPIN" or the
// ad spin with the free spin's countdown under it, and a close button.
std::shared_ptr<Engine::Prefab> MakeSpinPopupTemplate();

}  // namespace Content
