#include "content/items/ItemTemplates.h"

#include <algorithm>
#include <array>
#include <list>
#include <memory>
#include <optional>
#include <stdexcept>

#include "content/config/Catalogues.h"
#include "content/effects/ParticlePresets.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Resources.h"
#include "engine/Core/Transform.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Physics/MeshCollider.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/MeshRenderer.h"
#include "game/home/CabinetCollection.h"
#include "game/home/SetItemColor.h"

namespace Content {
namespace {

// Must equal ItemPlan().size(): it sizes both per-level arrays, and CheckIndex uses it to guard
// indexing into the plan as well.
constexpr int kLevelCount = 40;

void CheckIndex(int levelIndex) {
    if (levelIndex < 0 || levelIndex >= kLevelCount) {
        throw std::out_of_range("item templates: level index " + std::to_string(levelIndex) +
                                " outside 0.." + std::to_string(kLevelCount - 1));
    }
}

// Built models of one detail: the `capacity` most recently used ones held (most recent first),
// and every one still alive (held by an object showing it) found again instead of rebuilt.
struct ModelCache {
    int detail;
    std::size_t capacity;
    std::list<ItemAssetsRef> entries;
    std::array<std::weak_ptr<const ItemAssets>, kLevelCount> alive;  // kept by objects' meshes
};

ModelCache& FullModels() {
    static ModelCache cache{1, kFullModelCacheSize, {}, {}};
    return cache;
}

ModelCache& ShelfModels() {
    static ModelCache cache{kShelfDetail, kShelfModelCacheSize, {}, {}};
    return cache;
}

void Hold(ModelCache& cache, ItemAssetsRef assets) {
    cache.entries.push_front(std::move(assets));
    if (cache.entries.size() > cache.capacity) {
        cache.entries.pop_back();
    }
}

// The looks of every item built so far, kept for the process (the level records hold them too).
std::array<std::optional<ItemLookSet>, kLevelCount>& Looks() {
    static std::array<std::optional<ItemLookSet>, kLevelCount> looks;
    return looks;
}

// The bounds of every full model built so far, kept for the process.
std::array<std::optional<Engine::Bounds>, kLevelCount>& FullBounds() {
    static std::array<std::optional<Engine::Bounds>, kLevelCount> bounds;
    return bounds;
}

ItemAssetsRef Lookup(ModelCache& cache, int levelIndex) {
    CheckIndex(levelIndex);
    for (auto it = cache.entries.begin(); it != cache.entries.end(); ++it) {
        if ((*it)->levelIndex == levelIndex) {
            cache.entries.splice(cache.entries.begin(), cache.entries, it);
            return cache.entries.front();
        }
    }
    if (ItemAssetsRef shown = cache.alive[static_cast<std::size_t>(levelIndex)].lock()) {
        Hold(cache, shown);
        return shown;
    }
    auto assets = std::make_shared<ItemAssets>();
    assets->levelIndex = levelIndex;
    assets->key = ItemPlan()[static_cast<std::size_t>(levelIndex)].key;
    assets->model = BuildItemModel(levelIndex, cache.detail);
    if (cache.detail == kShelfDetail) {
        // Shelf models are only drawn (shared by the cabinets and the rooms' decorations): their
        // vertices live on the device once uploaded.
        assets->model.mesh->SetReadable(false);
    }
    std::optional<ItemLookSet>& looks = Looks()[static_cast<std::size_t>(levelIndex)];
    if (!looks) {
        looks = BuildItemLooks(assets->model.surfaces, assets->key);
        SetLevelLooks(levelIndex, *looks);
    }
    assets->looks = *looks;
    if (cache.detail == 1) {
        FullBounds()[static_cast<std::size_t>(levelIndex)] = assets->model.mesh->bounds();
    }
    cache.alive[static_cast<std::size_t>(levelIndex)] = assets;
    Hold(cache, assets);
    return assets;
}

// Reaches just the children that exist at the time of the call, so the preview builders run it
// last.
void SetLayerRecursively(Engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (int i = 0; i < object.childObjectCount(); ++i) {
        SetLayerRecursively(*object.childObject(i), layer);
    }
}

// The model's mesh as its objects hold it: holding it keeps the whole model alive, so the cache
// finds a model some object still shows instead of building it again.
std::shared_ptr<Engine::Mesh> SharedMesh(const ItemAssetsRef& assets) {
    return std::shared_ptr<Engine::Mesh>(assets, assets->model.mesh.get());
}

// The item's mesh and the look it starts with, on `root`.
Engine::MeshRenderer* AddItemMesh(Engine::GameObject& root, std::shared_ptr<Engine::Mesh> mesh,
                                  const std::vector<MaterialRef>& materials, bool shadow) {
    root.AddComponent<Engine::MeshFilter>()->SetMesh(std::move(mesh));
    auto* renderer = root.AddComponent<Engine::MeshRenderer>();
    renderer->SetMaterials(materials);
    renderer->SetContactShadow(shadow);
    return renderer;
}

// A hidden child the finished look shows: twinkles around the item, playing while shown.
Engine::GameObject* AddSparkles(Engine::GameObject& root, const ItemAssets& assets) {
    Engine::GameObject* sparkles = Engine::GameObject::Create("Sparkles", root.transform());
    // The model stands on y = 0, so half its height is its middle: a 1.4 tall item gets its
    // sparkles at 0.7 with a radius of 0.77.
    sparkles->transform()->SetLocalPosition({0.0f, assets.model.height * 0.5f, 0.0f});
    auto* particles = sparkles->AddComponent<Engine::ParticleSystem>();
    ParticlePresets::Sparkles(*particles);
    particles->main.playOnAwake = true;
    particles->shape.radius = assets.model.height * 0.55f;
    sparkles->SetActive(false);
    return sparkles;
}

SetItemColor* AddLooks(Engine::GameObject& root, const SetItemColorPreset& preset,
                       Engine::GameObject* sparkles) {
    auto* looks = root.AddComponent<SetItemColor>();
    looks->ApplyPreset(preset);
    looks->sparkleVFX = sparkles;
    return looks;
}

using Builder = void (*)(Engine::GameObject& root, const ItemAssetsRef& model,
                         const SetItemColorPreset& preset);

void BuildWash(Engine::GameObject& root, const ItemAssetsRef& model,
               const SetItemColorPreset& preset) {
    const ItemAssets& assets = *model;
    root.transform()->SetLocalScale(glm::vec3(WashItemScale(assets.levelIndex)));
    // A copy: the cleaner paints this object's colours and no other object's.
    AddItemMesh(root, std::make_shared<Engine::Mesh>(*assets.model.mesh), assets.looks.dirty, true);
    root.SetTag(std::string(kToCleanTag));
    // The shape is the same for every copy, so all of them share one triangle tree.
    root.AddComponent<Engine::MeshCollider>()->SetSharedMesh(SharedMesh(model));
    AddLooks(root, preset, AddSparkles(root, assets));
}

// A decoration piece in a room, or a shelf item when `model` is the shelf model.
void BuildShelf(Engine::GameObject& root, const ItemAssetsRef& model,
                const SetItemColorPreset& preset) {
    AddItemMesh(root, SharedMesh(model), model->looks.plain, true);
    AddLooks(root, preset, AddSparkles(root, *model));
}

void BuildPreview(Engine::GameObject& root, const ItemAssetsRef& model,
                  const SetItemColorPreset& preset) {
    // A copy, so a popup may show washing progress in its colours.
    AddItemMesh(root, std::make_shared<Engine::Mesh>(*model->model.mesh), model->looks.plain,
                false);
    AddLooks(root, preset, nullptr);
    SetLayerRecursively(root, kItemPreviewLayer);
}

void BuildAuction(Engine::GameObject& root, const ItemAssetsRef& model,
                  const SetItemColorPreset& preset) {
    AddItemMesh(root, SharedMesh(model), model->looks.plain, false);
    AddLooks(root, preset, nullptr);
    SetLayerRecursively(root, kAuctionPreviewLayer);
}

Engine::PrefabRef MakeTemplate(int levelIndex, const std::string& name, bool setStartColor,
                               Builder builder, ItemAssetsRef (*assets)(int) = GetItemAssets) {
    auto preset = std::make_shared<SetItemColorPreset>();
    preset->setStartColor = setStartColor;
    preset->id = levelIndex;
    auto prefab = std::make_shared<Engine::Prefab>();
    prefab->name = name;
    prefab->build = [levelIndex, preset, builder, assets](Engine::GameObject& root) {
        builder(root, assets(levelIndex), *preset);
    };
    Engine::PrefabRef ref = prefab;
    SetItemColor::AttachPreset(ref, preset);
    return ref;
}

ItemTemplateSet MakeTemplates(int levelIndex) {
    const std::string& key = ItemPlan()[static_cast<std::size_t>(levelIndex)].key;
    ItemTemplateSet set;
    set.wash = MakeTemplate(levelIndex, key, false, BuildWash);
    set.obj = MakeTemplate(levelIndex, key + " (room)", true, BuildShelf, GetShelfItemAssets);
    set.shelf = MakeTemplate(levelIndex, key + " (shelf)", true, BuildShelf, GetShelfItemAssets);
    set.ui = MakeTemplate(levelIndex, key + " (preview)", true, BuildPreview);
    set.auction = MakeTemplate(levelIndex, key + " (auction)", true, BuildAuction);
    return set;
}

}  // namespace

ItemAssetsRef GetItemAssets(int levelIndex) {
    return Lookup(FullModels(), levelIndex);
}

ItemAssetsRef GetShelfItemAssets(int levelIndex) {
    return Lookup(ShelfModels(), levelIndex);
}

void DropItemModels() {
    FullModels().entries.clear();
    ShelfModels().entries.clear();
}

// Example: a model 2.0 wide, 1.5 tall and 0.9 deep. As a big item its width counts 2.0 * 0.6 =
// 1.2, height wins and the scale is 3.6 / 1.5 = 2.4; as an ordinary one 2.0 * 0.8 = 1.6 wins and
// gives 2.25. Empty bounds fall back to 1 instead of dividing by zero.
float WashItemScaleFor(const Engine::Bounds& modelBounds, bool bigItem) {
    const glm::vec3 size = modelBounds.size();
    const float across =
        std::max(size.x, size.z) * (bigItem ? kBigItemWidthWeight : kItemWidthWeight);
    const float measure = std::max(size.y, across);
    return measure > 0.0f ? kWashItemSize / measure : 1.0f;
}

const Engine::Bounds& ItemModelBounds(int levelIndex) {
    CheckIndex(levelIndex);
    std::optional<Engine::Bounds>& bounds = FullBounds()[static_cast<std::size_t>(levelIndex)];
    if (!bounds) {
        GetItemAssets(levelIndex);
    }
    return *bounds;
}

float WashItemScale(int levelIndex) {
    return WashItemScaleFor(ItemModelBounds(levelIndex),
                            ItemPlan()[static_cast<std::size_t>(levelIndex)].big);
}

bool ItemAssetsBuilt(int levelIndex) {
    CheckIndex(levelIndex);
    const auto& entries = FullModels().entries;
    return std::any_of(entries.begin(), entries.end(), [levelIndex](const ItemAssetsRef& assets) {
        return assets->levelIndex == levelIndex;
    });
}

// The first valid call creates the templates for all levels; later calls just index the array, so
// returned references last for the process.
const ItemTemplateSet& GetItemTemplates(int levelIndex) {
    CheckIndex(levelIndex);
    static const std::array<ItemTemplateSet, kLevelCount> templates = [] {
        std::array<ItemTemplateSet, kLevelCount> all;
        for (int i = 0; i < kLevelCount; ++i) {
            all[static_cast<std::size_t>(i)] = MakeTemplates(i);
        }
        return all;
    }();
    return templates[static_cast<std::size_t>(levelIndex)];
}

// Registration and lookup must both go through this, for example "items/teapot/wash".
std::string ItemTemplatePath(std::string_view key, std::string_view kind) {
    return "items/" + std::string(key) + "/" + std::string(kind);
}

void RegisterItemTemplates() {
    const auto& plan = ItemPlan();
    for (int i = 0; i < static_cast<int>(plan.size()); ++i) {
        const ItemTemplateSet& set = GetItemTemplates(i);
        const std::string& key = plan[static_cast<std::size_t>(i)].key;
        const std::pair<const char*, const Engine::PrefabRef*> kinds[] = {
            {"wash", &set.wash},
            {"obj", &set.obj},
            {"shelf", &set.shelf},
            {"ui", &set.ui},
            {"auction", &set.auction}};
        for (const auto& [kind, prefab] : kinds) {
            // Loaded as Resources::Load<Engine::Prefab>; nobody changes a template.
            Engine::Resources::Register(ItemTemplatePath(key, kind),
                                        std::const_pointer_cast<Engine::Prefab>(*prefab));
        }
    }
    CabinetCollection::shelfTemplate = [](int itemId) -> Engine::PrefabRef {
        if (itemId < 0 || itemId >= kLevelCount) {
            return nullptr;
        }
        return GetItemTemplates(itemId).shelf;
    };
}

}  // namespace Content
