/*
 * Supplies the objects that show each level's item, and the costly assets behind them. Templates
 * are light: they hold a preset and a build callback, and the callback fetches the level's assets
 * when an object is made. The first fetch builds model and looks into a process-wide cache that
 * later fetches share. That cache has no lock, so calls must stay on one thread. Registration
 * publishes the same templates under resource paths and builds no assets.
 */
#include "content/items/ItemTemplates.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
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

std::array<std::unique_ptr<ItemAssets>, kLevelCount>& AssetCache() {
    static std::array<std::unique_ptr<ItemAssets>, kLevelCount> cache;
    return cache;
}

// Reaches just the children that exist at the time of the call, so the preview builders run it
// last.
void SetLayerRecursively(Engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (int i = 0; i < object.childObjectCount(); ++i) {
        SetLayerRecursively(*object.childObject(i), layer);
    }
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

using Builder = void (*)(Engine::GameObject& root, const ItemAssets& assets,
                         const SetItemColorPreset& preset);

void BuildWash(Engine::GameObject& root, const ItemAssets& assets,
               const SetItemColorPreset& preset) {
    // This asks for the assets again, but they were fetched before the builder ran, so the cached
    // ones come back.
    root.transform()->SetLocalScale(glm::vec3(WashItemScale(assets.levelIndex)));
    // A copy: the cleaner paints this object's colours and no other object's.
    AddItemMesh(root, std::make_shared<Engine::Mesh>(*assets.model.mesh), assets.looks.dirty, true);
    root.SetTag(std::string(kToCleanTag));
    // The shape is the same for every copy, so all of them share one triangle tree.
    root.AddComponent<Engine::MeshCollider>()->SetSharedMesh(assets.model.mesh);
    AddLooks(root, preset, AddSparkles(root, assets));
}

// Shows the shared mesh itself, so painting vertex colours on a shelf object would change the
// other objects using that mesh.
void BuildShelf(Engine::GameObject& root, const ItemAssets& assets,
                const SetItemColorPreset& preset) {
    AddItemMesh(root, assets.model.mesh, assets.looks.plain, true);
    AddLooks(root, preset, AddSparkles(root, assets));
}

void BuildPreview(Engine::GameObject& root, const ItemAssets& assets,
                  const SetItemColorPreset& preset) {
    // A copy, so a popup may show washing progress in its colours.
    AddItemMesh(root, std::make_shared<Engine::Mesh>(*assets.model.mesh), assets.looks.plain,
                false);
    // Previews have no sparkles child, so sparkleVFX stays null here and in the auction version.
    AddLooks(root, preset, nullptr);
    SetLayerRecursively(root, kItemPreviewLayer);
}

void BuildAuction(Engine::GameObject& root, const ItemAssets& assets,
                  const SetItemColorPreset& preset) {
    AddItemMesh(root, assets.model.mesh, assets.looks.plain, false);
    AddLooks(root, preset, nullptr);
    SetLayerRecursively(root, kAuctionPreviewLayer);
}

Engine::PrefabRef MakeTemplate(int levelIndex, const std::string& name, bool setStartColor,
                               Builder builder) {
    auto preset = std::make_shared<SetItemColorPreset>();
    preset->setStartColor = setStartColor;
    preset->id = levelIndex;
    auto prefab = std::make_shared<Engine::Prefab>();
    prefab->name = name;
    // Captures the index rather than the assets. Making all 160 templates therefore builds no
    // mesh; the cost falls on the first object of a level.
    prefab->build = [levelIndex, preset, builder](Engine::GameObject& root) {
        builder(root, GetItemAssets(levelIndex), *preset);
    };
    Engine::PrefabRef ref = prefab;
    SetItemColor::AttachPreset(ref, preset);
    return ref;
}

// The wash template alone passes false for setStartColor, so its object keeps the dirty look it
// was built with.
ItemTemplateSet MakeTemplates(int levelIndex) {
    const std::string& key = ItemPlan()[static_cast<std::size_t>(levelIndex)].key;
    ItemTemplateSet set;
    set.wash = MakeTemplate(levelIndex, key, false, BuildWash);
    set.obj = MakeTemplate(levelIndex, key + " (shelf)", true, BuildShelf);
    set.ui = MakeTemplate(levelIndex, key + " (preview)", true, BuildPreview);
    set.auction = MakeTemplate(levelIndex, key + " (auction)", true, BuildAuction);
    return set;
}

}  // namespace

const ItemAssets& GetItemAssets(int levelIndex) {
    CheckIndex(levelIndex);
    std::unique_ptr<ItemAssets>& slot = AssetCache()[static_cast<std::size_t>(levelIndex)];
    if (!slot) {
        // Assembled in a local and moved into the slot once complete. If building throws, the slot
        // stays null and the next call starts again.
        auto assets = std::make_unique<ItemAssets>();
        assets->levelIndex = levelIndex;
        assets->key = ItemPlan()[static_cast<std::size_t>(levelIndex)].key;
        assets->model = BuildItemModel(levelIndex);
        assets->looks = BuildItemLooks(assets->model.surfaces, assets->key);
        slot = std::move(assets);
        // Runs once per level, on the building call. It reads through slot because assets is empty
        // after the move.
        SetLevelLooks(levelIndex, slot->looks);
    }
    return *slot;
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

float WashItemScale(int levelIndex) {
    return WashItemScaleFor(GetItemAssets(levelIndex).model.mesh->bounds(),
                            ItemPlan()[static_cast<std::size_t>(levelIndex)].big);
}

// Asks without building, unlike GetItemAssets, but throws the same out_of_range for a bad index.
bool ItemAssetsBuilt(int levelIndex) {
    CheckIndex(levelIndex);
    return AssetCache()[static_cast<std::size_t>(levelIndex)] != nullptr;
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
        // Pointers into the static template set, so nothing is copied before the registration
        // below.
        const std::pair<const char*, const Engine::PrefabRef*> kinds[] = {
            {"wash", &set.wash}, {"obj", &set.obj}, {"ui", &set.ui}, {"auction", &set.auction}};
        for (const auto& [kind, prefab] : kinds) {
            // Loaded as Resources::Load<Engine::Prefab>; nobody changes a template.
            Engine::Resources::Register(ItemTemplatePath(key, kind),
                                        std::const_pointer_cast<Engine::Prefab>(*prefab));
        }
    }
}

}  // namespace Content
