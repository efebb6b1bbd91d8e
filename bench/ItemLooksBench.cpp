// What a level costs to set up: an item's model and five looks (built once per item and
// kept), making a washable copy of it, and the level set (built once per gameplay scene).
#include <benchmark/benchmark.h>

#include <memory>

#include "content/items/ItemLooks.h"
#include "content/items/ItemModels.h"
#include "content/items/ItemTemplates.h"
#include "content/scenes/LevelSet.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"
#include "engine/Physics/MeshCollider.h"
#include "engine/Physics/Physics.h"
#include "engine/Render/Material.h"
#include "engine/Render/Texture.h"
#include "engine/Testing/TestWorld.h"

namespace {

// Level 0 (a patterned vase), 9 (a big bicycle), 24 (a glass bottle with three patterns).
constexpr int kLevels[] = {0, 9, 24};

// The first use of an item: its model at full detail.
void ItemModelBuild(benchmark::State& state) {
    const int level = kLevels[state.range(0)];
    std::size_t vertices = 0;
    for (auto _ : state) {
        const Content::ItemModel model = Content::BuildItemModel(level);
        vertices = model.mesh->vertexCount();
        benchmark::DoNotOptimize(model.mesh.get());
    }
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(ItemModelBuild)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The five looks of an item, pattern bakes included; counts the texture bytes they hold.
void ItemLooksBuild(benchmark::State& state) {
    const Content::ItemModel model = Content::BuildItemModel(kLevels[state.range(0)], 0);
    double textureBytes = 0.0;
    for (auto _ : state) {
        const Content::ItemLookSet looks = Content::BuildItemLooks(model.surfaces);
        textureBytes = 0.0;
        for (const auto& material : looks.dirty) {
            if (material->texture) {
                textureBytes += static_cast<double>(material->texture->pixels().size());
            }
        }
        benchmark::DoNotOptimize(looks.done.data());
    }
    state.counters["textureKiB"] = textureBytes / 1024.0;
}
BENCHMARK(ItemLooksBuild)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Putting a level's item on the turntable once its assets exist: the mesh copy, the renderer,
// the collider, the looks.
void WashInstantiate(benchmark::State& state) {
    Engine::Testing::TestWorld test;
    const int level = kLevels[state.range(0)];
    Content::GetItemAssets(level);
    const Engine::Prefab& wash = *Content::GetItemTemplates(level).wash;
    for (auto _ : state) {
        Engine::GameObject* item = Engine::Instantiate(wash);
        state.PauseTiming();
        test.world().DestroyImmediate(item);
        state.ResumeTiming();
    }
}
BENCHMARK(WashInstantiate)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The first ray at a washable item of a kind not seen before: its collider's triangle tree is
// built then (once per item; later copies share it).
void ItemColliderFirstRay(benchmark::State& state) {
    Engine::Testing::TestWorld test;
    const Content::ItemAssetsRef assets = Content::GetItemAssets(kLevels[state.range(0)]);
    for (auto _ : state) {
        state.PauseTiming();
        Engine::GameObject* item = Engine::GameObject::Create("Item");
        auto shape = std::make_shared<Engine::Mesh>(*assets->model.mesh);
        item->AddComponent<Engine::MeshCollider>()->SetSharedMesh(shape);
        state.ResumeTiming();
        const auto hit = Engine::Physics::Raycast({0.0f, 0.5f, -5.0f}, {0.0f, 0.0f, 1.0f});
        benchmark::DoNotOptimize(hit);
        state.PauseTiming();
        test.world().DestroyImmediate(item);
        state.ResumeTiming();
    }
}
BENCHMARK(ItemColliderFirstRay)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The level set with its props built (they are kept after the first scene).
void LevelSetBuild(benchmark::State& state) {
    Engine::Testing::TestWorld test;
    Content::BuildLevelSet();  // the props' first build
    for (auto _ : state) {
        Content::LevelSet set = Content::BuildLevelSet();
        state.PauseTiming();
        test.world().DestroyImmediate(set.root);
        state.ResumeTiming();
    }
}
BENCHMARK(LevelSetBuild)->Unit(benchmark::kMillisecond);

}  // namespace
