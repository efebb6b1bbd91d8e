// The gun's per-frame cost on the level set with the first level's item (31 k vertices) turning
// on its turntable: the stream's ray as the controller casts it (every collider along the ray,
// nearest first, so the gun's own colliders, triggers and bubbles can be passed over) against
// the plain nearest-hit ray, and whole frames of the level set with the finger down and up.
#include <benchmark/benchmark.h>

#include "content/config/Catalogues.h"
#include "content/scenes/GunControl.h"
#include "content/scenes/LevelSet.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Physics/Physics.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Testing/TestWorld.h"
#include "game/config/ItemCollectionData.h"
#include "game/gameplay/Cleaner.h"
#include "game/gameplay/PlayerController.h"

namespace {

using Engine::GameObject;

struct GunScene {
    GunScene() {
        Engine::Screen::SetSize(540, 960);
        Engine::World::BuildScope scope(Engine::World::Current());
        set = Content::BuildLevelSet();
        const ItemCollectionInfo& record = Content::LevelCatalogue()->listItemCollection[0];
        podium = set.ShowPodium(record.bigItem).rotateObject;
        item = Engine::Instantiate(*record.itemWash, podium);
        set.ApplyCameraPose(set.PoseForItem(
            item->GetComponent<Engine::MeshFilter>()->mesh()->bounds(), record.bigItem));
        GameObject* owner = GameObject::Create("GameController");
        owner->AddComponent<Cleaner>();
        controller = owner->AddComponent<PlayerController>();
        Content::WireGunController(*controller, set);
    }

    void Turn() { podium->Rotate(glm::vec3(0.0f, 5.0f / 60.0f, 0.0f)); }

    Engine::Testing::TestWorld test;
    Content::LevelSet set;
    Engine::Transform* podium = nullptr;
    GameObject* item = nullptr;
    PlayerController* controller = nullptr;
};

void GunStreamCast(benchmark::State& state) {
    GunScene scene;
    scene.test.Step(2);
    const Engine::Transform* muzzle = scene.set.gun.shootPoint;
    const bool allHits = state.range(0) != 0;
    int onItem = 0;
    for (auto _ : state) {
        scene.Turn();
        const Engine::GameObject* hit = nullptr;
        if (allHits) {
            const auto hits = Engine::Physics::RaycastAll(muzzle->position(), muzzle->forward(),
                                                          100.0f, Engine::Physics::kAllLayers);
            hit = hits.empty() ? nullptr : hits.front().gameObject();
            state.counters["colliders"] = static_cast<double>(hits.size());
        } else {
            const auto nearest = Engine::Physics::Raycast(muzzle->position(), muzzle->forward(),
                                                          100.0f, Engine::Physics::kAllLayers);
            hit = nearest ? nearest->gameObject() : nullptr;
        }
        onItem += hit == scene.item ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    if (onItem != state.iterations()) {
        state.SkipWithError("the stream missed the item");
    }
}
BENCHMARK(GunStreamCast)->ArgName("allHits")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One frame of the whole level set (particles, animator, physics sync, the controller), with
// the finger down and the stream on the item, or up.
void GunLevelSetFrame(benchmark::State& state) {
    GunScene scene;
    scene.test.Step(2);
    const bool pressing = state.range(0) != 0;
    if (pressing) {
        scene.controller->FingerDown();
    }
    scene.test.Step(30);
    for (auto _ : state) {
        scene.Turn();
        scene.test.Step(1);
    }
    if (pressing && !scene.set.gun.waterStream->activeSelf()) {
        state.SkipWithError("the gun was not spraying");
    }
}
BENCHMARK(GunLevelSetFrame)->ArgName("pressing")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
