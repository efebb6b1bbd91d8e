#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/config/ItemCollectionData.h"
#include "game/config/ItemResourceData.h"
#include "game/config/LanguageResources.h"
#include "game/config/SkinResourcesData.h"

namespace Content {

struct ItemLookSet;

// The game's catalogues, built once and shared. The level records follow ItemPlan(): record i is
// the item of level i, with its four object templates (GetItemTemplates). A record's five
// material lists stay empty until its item's assets are built (GetItemAssets, which every
// template runs before it makes an object), because that needs the item's model.
std::shared_ptr<const ItemCollectionData> LevelCatalogue();
// Fills level record `levelIndex`'s five material lists (GetItemAssets calls it once per item).
// Throws std::out_of_range for an index without a record. Main thread only.
void SetLevelLooks(int levelIndex, const ItemLookSet& looks);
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
