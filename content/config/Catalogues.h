#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/config/ItemCollectionData.h"
#include "game/config/ItemResourceData.h"
#include "game/config/LanguageResources.h"
#include "game/config/SkinResourcesData.h"

namespace Content {

// The game's catalogues, built once and shared. The level records follow ItemPlan(): record i is
// the item of level i. Templates and materials are left empty here; the level content fills them.
std::shared_ptr<const ItemCollectionData> LevelCatalogue();
// One reward icon per kind that is granted.
std::shared_ptr<const ItemResourceData> RewardIconCatalogue();
std::shared_ptr<const GunResourceData> GunSkinCatalogue();
std::shared_ptr<const SkinResourcesData> KnifeSkinCatalogue();
std::shared_ptr<const SkinResourcesData> HammerSkinCatalogue();
// In the order of the saved language index.
std::shared_ptr<const LanguageResources> LanguageCatalogue();

// The skin offer the remote skin configuration starts from: three lists read by position, the
// same ids for the gun, the knife and the hammer (a tool without a skin of an id skips it).
struct DefaultSkinOffer {
    std::vector<std::int32_t> ListTotalSkin;
    std::vector<std::int32_t> Cost;              // coins
    std::vector<std::int32_t> TypeSkinResource;  // non-zero: one rewarded ad; 0: coins
};
const DefaultSkinOffer& DefaultSkinConfig();

}  // namespace Content
