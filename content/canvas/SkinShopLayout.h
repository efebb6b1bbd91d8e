#pragma once

#include <memory>

#include "engine/Core/Prefab.h"

namespace Content {

// Where the registry's table finds the skin shop's template.
inline constexpr const char* kSkinShopPath = "UI/SkinPopup";

// The skin shop: "SKIN SHOP" on the panel's ribbon, three tabs (water gun, knife, hammer), a
// grid of tiles per tab, each with its skin's model turning in a preview, the lock, the coin or
// ad buy button and the "SELECTED" frame; the currency bar over it and a close button.
std::shared_ptr<Engine::Prefab> MakeSkinShopTemplate();

}  // namespace Content
