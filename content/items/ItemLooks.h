#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/items/ItemModels.h"

namespace Engine {
class Material;
class Texture;
}  // namespace Engine

namespace Content {

// The five ways an item is shown, each a whole set of materials (one per sub-mesh).
enum class ItemLook {
    Dirty,    // grime over the clean surface, wiped off where the cleaner paints green
    Bubble,   // foam over the clean surface, rinsed off where the cleaner paints green
    Default,  // the item's real surface, not yet polished
    Clean,    // the real surface washed: a little glossier
    Done,     // finished: glossy, with a sweeping sheen and sparkles
};

// Every look of one item, in sub-mesh order. The materials are shared by every object showing
// the item (a look switch swaps whole lists).
struct ItemLookSet {
    std::vector<std::shared_ptr<Engine::Material>> dirty;
    std::vector<std::shared_ptr<Engine::Material>> bubble;
    std::vector<std::shared_ptr<Engine::Material>> plain;  // the Default look
    std::vector<std::shared_ptr<Engine::Material>> clean;
    std::vector<std::shared_ptr<Engine::Material>> done;

    const std::vector<std::shared_ptr<Engine::Material>>& Get(ItemLook look) const;
};

// The material of one surface in one look. `pattern` is the surface's baked pattern texture (or
// null for a plain surface); see BakeSurfaceTexture. Glass (baseColor.a < 1) is Transparent in
// the Default, Clean and Done looks; the Dirty and Bubble looks cover it, so they are opaque.
std::shared_ptr<Engine::Material> MakeLookMaterial(const ItemSurface& surface, ItemLook look,
                                                   std::shared_ptr<Engine::Texture> pattern,
                                                   const std::string& itemName = "");

// The five looks of an item from its surfaces; each patterned surface is baked once and its
// texture shared by its five materials.
ItemLookSet BuildItemLooks(const std::vector<ItemSurface>& surfaces,
                           const std::string& itemName = "");

// Pixels a side of the pattern texture of `surface`: 0 for a surface without a pattern, else a
// power of two from 128 to 256, enough for about 16 pixels per pattern repeat.
int PatternTextureSize(const ItemSurface& surface);

// The surface's colour over uv 0..1 (SurfaceColorAt at each pixel centre), RGBA8 with rows
// bottom to top, repeating, filtered with mipmaps. `size` 0 picks PatternTextureSize.
std::shared_ptr<Engine::Texture> BakeSurfaceTexture(const ItemSurface& surface, int size = 0);

}  // namespace Content
