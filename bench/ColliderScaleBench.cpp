// What a frame costs while the washable item's scale animates: the zoom slider dragged (the level
// flow's ZoomTarget every frame) and the hammer's return tween (the freed item scaled back onto
// the turntable over a second). Each frame also casts the gun's ray at the item, as the stream
// does, so the item's collider is brought to its new scale within the frame. `treeBuilds` is the
// number of triangle trees built per frame: a scale change must reuse the mesh's tree.
#include <benchmark/benchmark.h>

#include <cmath>

#include "content/Content.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/PhysicsWorld.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Testing/TestWorld.h"
#include "engine/Tween/Tween.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/gameplay/GameManager.h"
#include "game/home/HomeManager.h"

namespace {

// The GamePlay scene with level `level`'s item on its turntable, its tree built untimed.
struct ScaledItemScene {
    explicit ScaledItemScene(int level) {
        HomeManager::startGame = true;
        Content::RegisterContent();
        test.world().LoadScene("GamePlay");
        test.Step(3);
        flow = GameManager::Instance();
        GameData::Instance()->SetCurrentLevel(level);
        flow->SetUpStart(true);
        test.Step();
        item = flow->TargetObject();
        Cast();
    }

    // The gun's ray straight at the item's centre from in front of it.
    bool Cast() const {
        const glm::vec3 centre = item->transform()->position();
        return Physics()
            .Raycast(centre + glm::vec3(0.0f, 0.2f, -10.0f), glm::vec3(0, 0, 1), 100.0f,
                     Engine::Physics::kAllLayers)
            .has_value();
    }
    Engine::PhysicsWorld& Physics() const { return Engine::PhysicsWorld::Of(test.world()); }

    void Report(benchmark::State& state, long buildsBefore, int hits) const {
        const double frames = static_cast<double>(state.iterations());
        state.counters["treeBuilds"] =
            static_cast<double>(Physics().meshTreeBuilds() - buildsBefore) / frames;
        state.counters["hits"] = hits / frames;
        const auto* filter = item->GetComponent<Engine::MeshFilter>();
        state.counters["triangles"] =
            filter && filter->mesh() ? static_cast<double>(filter->mesh()->triangleCount()) : 0.0;
    }

    mutable Engine::Testing::TestWorld test;
    GameManager* flow = nullptr;
    Engine::GameObject* item = nullptr;
};

// The zoom slider swept back and forth, one step of it a frame (a second each way).
void ZoomDragFrame(benchmark::State& state) {
    ScaledItemScene scene(static_cast<int>(state.range(0)));
    if (!scene.item) {
        state.SkipWithError("the level made no item");
        return;
    }
    const long builds = scene.Physics().meshTreeBuilds();
    long frame = 0;
    int hits = 0;
    for (auto _ : state) {
        const float phase = static_cast<float>(frame++ % 120) / 60.0f;
        scene.flow->ZoomTarget(phase < 1.0f ? phase : 2.0f - phase);
        scene.test.Step(1, 1.0 / 60.0);
        hits += scene.Cast() ? 1 : 0;
    }
    scene.Report(state, builds, hits);
}
BENCHMARK(ZoomDragFrame)->Arg(0)->Arg(9)->Unit(benchmark::kMicrosecond);

// The hammer's return tween: the item scaled from its size in the rock's holder back to its own
// over a second, linear, again and again.
void ReturnTweenFrame(benchmark::State& state) {
    ScaledItemScene scene(static_cast<int>(state.range(0)));
    if (!scene.item) {
        state.SkipWithError("the level made no item");
        return;
    }
    Engine::Transform* item = scene.item->transform();
    const glm::vec3 own = item->localScale();
    item->SetLocalScale(own * 0.6f);
    Engine::Tween::Scale(item, own, 1.0f)
        .SetEase(Engine::Ease::Linear)
        .SetLoops(-1, Engine::LoopType::Restart);
    const long builds = scene.Physics().meshTreeBuilds();
    int hits = 0;
    for (auto _ : state) {
        scene.test.Step(1, 1.0 / 60.0);
        hits += scene.Cast() ? 1 : 0;
    }
    scene.Report(state, builds, hits);
}
BENCHMARK(ReturnTweenFrame)->Arg(0)->Arg(9)->Unit(benchmark::kMicrosecond);

}  // namespace
