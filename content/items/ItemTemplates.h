#pragma once

#include <memory>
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
using ItemAssetsRef = std::shared_ptr<const ItemAssets>;

// How many items' full models the cache keeps (the level being played, the next one, and one
// more for a preview of an older item); older ones are dropped, least recently used first, and
// built again when asked for. Objects made from a dropped model keep their mesh while they live.
inline constexpr int kFullModelCacheSize = 3;
// How many items' shelf models the cache keeps: every slot of the cabinets, with room to spare.
inline constexpr int kShelfModelCacheSize = 24;

// The assets of level `levelIndex`'s item at full detail, built when the cache does not hold them
// (a few tens of milliseconds). The looks are built once per item and kept for the process; their
// build also fills the level record's five material lists in LevelCatalogue(). A rebuild gives
// the same mesh, bit for bit. Throws std::out_of_range outside 0..39. Main thread only.
ItemAssetsRef GetItemAssets(int levelIndex);
// The same item as a lighter model for shelves (coarser sampling of the same shapes: about a
// quarter of the triangles, the same look at shelf size), with the same looks.
ItemAssetsRef GetShelfItemAssets(int levelIndex);
// The bounds of the item's full model (its own space), kept once known: asking builds the model
// only the first time.
const Engine::Bounds& ItemModelBounds(int levelIndex);
// Whether the cache holds that level's full model now.
bool ItemAssetsBuilt(int levelIndex);
// Drops every cached model (the looks stay): objects alive keep theirs. For tests and benchmarks.
void DropItemModels();

// The object templates of a level's item. Getting them is cheap; making an object from any of
// them builds the item's assets first.
//   wash     the washable item for the turntable: its own copy of the mesh (the cleaner paints
//            its colours), the dirty look, a SetItemColor that keeps it (the washing code
//            switches looks), a MeshCollider of the item's shape, a "Sparkles" child (a
//            hidden particle effect that plays while shown); tagged "ToClean".
//   obj      the item in a room (a decoration piece): the shared shelf model
//            (GetShelfItemAssets), a SetItemColor showing the player's progress, a "Sparkles"
//            child.
//   shelf    the same for the cabinets' slots (CabinetCollection::shelfTemplate).
//   ui       the popup preview: its own copy of the mesh (a popup may paint it), a SetItemColor,
//            every object on kItemPreviewLayer.
//   auction  the auction-room preview: the shared mesh, a SetItemColor, on kAuctionPreviewLayer.
// Every template's SetItemColor is numbered with the level index (SetIdItem numbers it again).
struct ItemTemplateSet {
    Engine::PrefabRef wash;
    Engine::PrefabRef obj;
    Engine::PrefabRef shelf;
    Engine::PrefabRef ui;
    Engine::PrefabRef auction;
};
const ItemTemplateSet& GetItemTemplates(int levelIndex);

// How big a washable item stands on its turntable, in world units: its height, or its width
// across the turntable weighted down (wide items may be wider than tall), whichever is larger.
// Sized against the spray, which paints within 1 world unit of where it hits: the brush is then
// about a quarter of the item, and washing takes a while without dragging on. An item inside a
// rock keeps this size when its holder's world scale is 1.
inline constexpr float kWashItemSize = 3.6f;
inline constexpr float kItemWidthWeight = 0.8f;
inline constexpr float kBigItemWidthWeight = 0.6f;
// The uniform scale of level `levelIndex`'s washable item (the wash template's root scale, which
// the level flow takes as the item's default scale), from ItemModelBounds.
float WashItemScale(int levelIndex);
// The same rule for a model with these bounds, on the big turntable or the small one.
float WashItemScaleFor(const Engine::Bounds& modelBounds, bool bigItem);

// The tag of washable objects: the gun's stream cleans what it hits only on objects with it.
inline constexpr std::string_view kToCleanTag = "ToClean";
// Layers the preview versions stand on; only their preview cameras see them.
constexpr int kItemPreviewLayer = 30;
constexpr int kAuctionPreviewLayer = 29;

// "items/<key>/<kind>", kind one of "wash", "obj", "shelf", "ui", "auction".
std::string ItemTemplatePath(std::string_view key, std::string_view kind);
// Registers every level's templates as prefabs in Resources under ItemTemplatePath, and points
// the cabinets' shelves at the shelf templates (CabinetCollection::shelfTemplate).
void RegisterItemTemplates();

}  // namespace Content
