#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Render/Mesh.h"

namespace Content {

// The clean, real surface of one sub-mesh: what the item looks like once washed. The renderer
// derives the dirty, foam, plain, clean and finished looks from it.
struct ItemSurface {
    std::string name;
    glm::vec4 baseColor{1.0f};
    float gloss = 0.5f;     // 0 matte .. 1 sharp, bright highlight
    float metallic = 0.0f;  // 0 painted or plastic .. 1 metal (highlight tinted by baseColor)
    // Optional pattern drawn over the uv in patternColor: "" (none), "stripes" (bands along v),
    // "bands" (bands along u), "checker", "dots", "wood" (grain), "marble" (veins), "sparkle"
    // (scattered glints). patternScale is the repeat count over one uv unit.
    std::string pattern;
    glm::vec4 patternColor{1.0f};
    float patternScale = 8.0f;
};

// The surface colour at a texture coordinate, pattern included (for baking a texture or a
// software preview); deterministic.
glm::vec4 SurfaceColorAt(const ItemSurface& surface, glm::vec2 uv);

// A collectable item ready for a turntable: standing on y = 0, centred on x/z, front facing -z.
// Every vertex colour starts dirty red (1, 0, 0, 1).
struct ItemModel {
    std::shared_ptr<Engine::Mesh> mesh;
    std::vector<ItemSurface> surfaces;  // one per sub-mesh, in sub-mesh order
    float height = 0.0f;                // world units
};

// One level's item in the designed progression (level index = position in ItemPlan()).
struct ItemPlanEntry {
    std::string key;          // model key for BuildItemModel
    std::string displayName;  // the name players see in English (the string tables hold it as
                              // "item.<key>", in every language)
    bool big = false;         // stands on the big turntable
    bool decor = false;       // a decoration piece for the rooms
    bool relic = false;       // found inside a rock
    bool special = false;     // special level
    bool gift = false;        // winning grants a gun skin from a gift box
    bool foamSuggested = false;
};

// The 40 levels' items, in level order (index 0..39).
const std::vector<ItemPlanEntry>& ItemPlan();

// Builds the item for `key` (a key of ItemPlan()); `detail` kShelfDetail is for shelves (vertices
// four times as far apart as at 1), 0 coarse, 1 normal, 2 and up finer. Deterministic: the same key
// and detail give the same mesh. Throws std::invalid_argument for an unknown key.
inline constexpr int kShelfDetail = -1;
ItemModel BuildItemModel(std::string_view key, int detail = 1);
// The item of level `levelIndex`; throws std::out_of_range outside 0..39.
ItemModel BuildItemModel(int levelIndex, int detail = 1);

}  // namespace Content
