// One frame of the cleaner on a real item: Cleaner::ColorVertecis at the stream's hit point, with
// everything it does each frame (the indexed paint, the mud effect, OnClean, the near-win check,
// marking the changed colours for upload and publishing them to the level state), and the
// renderer taking the marked range afterwards.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "content/config/Catalogues.h"
#include "content/effects/ParticlePresets.h"
#include "content/items/ItemTemplates.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Physics/Physics.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Testing/TestWorld.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/GameConfig.h"
#include "game/gameplay/Cleaner.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/VertexPaint.h"

namespace {

constexpr int kLevel = 0;  // a patterned vase of about 31 000 vertices
constexpr int kPathFrames = 600;
constexpr float kFrameSeconds = 1.0f / 60.0f;

float Wave(float seconds, float period) {
    return std::sin(glm::two_pi<float>() * seconds / period);
}

// Level kLevel's item on the turntable at `scale`, washed by a cleaner; the stream sweeps over
// the side facing the gun along a ten-second path of hit points found by ray casts.
struct CleanerFrameScene {
    explicit CleanerFrameScene(float scale) {
        const Content::ItemAssetsRef assets = Content::GetItemAssets(kLevel);
        // The level's record with a threshold no paint reaches, so every frame paints and
        // measures and none ends the pass.
        auto levels = std::make_shared<ItemCollectionData>(*Content::LevelCatalogue());
        levels->listItemCollection[kLevel].cleanPercent = 2.0f;
        Engine::GameObject::Create("GameConfig")->AddComponent<GameConfig>()->itemCollectionData =
            levels;
        Engine::GameObject::Create("GameData")->AddComponent<GameData>();
        flow = Engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        cleaner = Engine::GameObject::Create("Gun")->AddComponent<Cleaner>();
        Engine::GameObject* mud = Engine::GameObject::Create("Mud");
        Content::ParticlePresets::Mud(*mud->AddComponent<Engine::ParticleSystem>());
        cleaner->mudParticles = mud->GetComponent<Engine::ParticleSystem>();

        Engine::GameObject* item = Engine::Instantiate(*Content::GetItemTemplates(kLevel).wash);
        item->transform()->SetLocalScale(glm::vec3(scale));
        flow->targetObject = item;
        cleaner->SetupTargetObject();
        mesh = item->GetComponent<Engine::MeshFilter>()->mesh();

        height = assets->model.height * scale;
        const glm::vec3 gun(0.0f, 0.5f * height, -4.0f * height);
        for (int f = 0; f < kPathFrames; ++f) {
            const float t = kFrameSeconds * static_cast<float>(f);
            const glm::vec3 aim(0.3f * height * Wave(t, 1.7f),
                                height * (0.5f + 0.42f * Wave(t, 5.3f)), 0.0f);
            if (auto hit = Engine::Physics::Raycast(gun, aim - gun, 100.0f * height)) {
                hits.push_back(hit->point);
            }
        }
        mesh->TakeColorChanges();
    }

    Engine::Testing::TestWorld test;
    GameManager* flow = nullptr;
    Cleaner* cleaner = nullptr;
    std::shared_ptr<Engine::Mesh> mesh;
    float height = 0.0f;  // the item's, world units
    std::vector<glm::vec3> hits;
};

void CleanerFrame(benchmark::State& state) {
    CleanerFrameScene scene(static_cast<float>(state.range(0)));
    if (scene.hits.empty()) {
        state.SkipWithError("the stream never hits the item");
        return;
    }
    double uploaded = 0.0;
    std::vector<Engine::Mesh::Range> ranges;
    std::size_t frame = 0;
    for (auto _ : state) {
        scene.cleaner->ColorVertecis(scene.hits[frame]);
        frame = frame + 1 == scene.hits.size() ? 0 : frame + 1;
        // What the renderer uploads: the runs of changed blocks.
        ranges.clear();
        scene.mesh->TakeColorChanges(ranges);
        std::size_t uploadCount = 0;
        for (const Engine::Mesh::Range& range : ranges) {
            uploadCount += range.count;
        }
        benchmark::DoNotOptimize(uploadCount);
        uploaded += static_cast<double>(uploadCount);
    }
    state.counters["vertices"] = static_cast<double>(scene.mesh->vertexCount());
    state.counters["height"] = scene.height;
    // Colours marked for upload per frame: the same range is copied to the level state's colours.
    state.counters["uploaded"] = benchmark::Counter(uploaded, benchmark::Counter::kAvgIterations);
    state.counters["clean"] = scene.cleaner->paint().cleanFraction();
}
BENCHMARK(CleanerFrame)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

// For comparison, the paint alone (VertexPaint on a copy of the item's mesh, same placement and
// hits): what the cleaner adds to it is the difference.
void CleanerFramePaintOnly(benchmark::State& state) {
    CleanerFrameScene scene(static_cast<float>(state.range(0)));
    auto mesh = std::make_shared<Engine::Mesh>(*scene.mesh);
    VertexPaint paint;
    paint.Setup(mesh, scene.cleaner->cleaningRadius / static_cast<float>(state.range(0)));
    const glm::mat4 placement = scene.flow->targetObject->transform()->localToWorldMatrix();
    double painted = 0.0;
    std::size_t frame = 0;
    for (auto _ : state) {
        const VertexPaint::Result result = paint.Paint(placement, scene.hits[frame], 1.0f);
        painted += static_cast<double>(result.paintedCount);
        frame = frame + 1 == scene.hits.size() ? 0 : frame + 1;
        benchmark::DoNotOptimize(mesh->TakeColorChanges());
    }
    state.counters["painted"] = benchmark::Counter(painted, benchmark::Counter::kAvgIterations);
}
BENCHMARK(CleanerFramePaintOnly)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

// For comparison: publishing by copying every colour each frame, as the plain rules read.
void CleanerFramePublishAll(benchmark::State& state) {
    CleanerFrameScene scene(1.0f);
    std::vector<glm::vec4>& published = scene.flow->state.colors;
    for (auto _ : state) {
        const std::vector<glm::vec4>& colors = scene.mesh->colors();
        published.assign(colors.begin(), colors.end());
        benchmark::DoNotOptimize(published.data());
    }
    state.counters["vertices"] = static_cast<double>(scene.mesh->vertexCount());
}
BENCHMARK(CleanerFramePublishAll)->Unit(benchmark::kMicrosecond);

}  // namespace
