#pragma once

#include <string>
#include <string_view>

#include "content/items/ItemLooks.h"
#include "content/items/ItemModels.h"
#include "engine/Core/Prefab.h"

namespace Content {

// What every object of one level's item shares: the model (shelf and preview objects show its
// mesh; each washable object gets a copy of it) and the five looks.
struct ItemAssets {
    int levelIndex = 0;
    std::string key;
    ItemModel model;
    ItemLookSet looks;
};

// The assets of level `levelIndex`'s item, built on the first call for that level (a few tens of
// milliseconds) and kept for the process; the build also fills the level record's five material
// lists in LevelCatalogue(). Throws std::out_of_range outside 0..39. Main thread only.
const ItemAssets& GetItemAssets(int levelIndex);
// Whether GetItemAssets has built that level's item yet.
bool ItemAssetsBuilt(int levelIndex);

// The four object templates of a level's item. Getting them is cheap; making an object from any
// of them builds the item's assets first.
//   wash     the washable item for the turntable: its own copy of the mesh (the cleaner paints
//            its colours), the dirty look, a SetItemColor that keeps it (the washing code
//            switches looks), a MeshCollider of the item's shape, a "Sparkles" child (a
//            hidden particle effect that plays while shown); tagged "ToClean".
//   obj      the shelf item: the shared mesh, a SetItemColor showing the player's progress, a
//            "Sparkles" child.
//   ui       the popup preview: its own copy of the mesh (a popup may paint it), a SetItemColor,
//            every object on kItemPreviewLayer.
//   auction  the auction-room preview: the shared mesh, a SetItemColor, on kAuctionPreviewLayer.
// Every template's SetItemColor is numbered with the level index (SetIdItem numbers it again).
struct ItemTemplateSet {
    Engine::PrefabRef wash;
    Engine::PrefabRef obj;
    Engine::PrefabRef ui;
    Engine::PrefabRef auction;
};
const ItemTemplateSet& GetItemTemplates(int levelIndex);

// The tag of washable objects: the gun's stream cleans what it hits only on objects with it.
inline constexpr std::string_view kToCleanTag = "ToClean";
// Layers the preview versions stand on; only their preview cameras see them.
constexpr int kItemPreviewLayer = 30;
constexpr int kAuctionPreviewLayer = 29;

// "items/<key>/<kind>", kind one of "wash", "obj", "ui", "auction".
std::string ItemTemplatePath(std::string_view key, std::string_view kind);
// Registers every level's four templates as prefabs in Resources under ItemTemplatePath.
void RegisterItemTemplates();

}  // namespace Content
