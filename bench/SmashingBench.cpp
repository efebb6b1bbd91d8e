// Costs of a rock level's smashing at the game's sizes: the first rock of a shape (its mesh and
// its pieces made ahead, once per run), shattering a rock at the start of the hammer phase (the
// pieces' objects with their hook), and the frame of a hammer strike (a piece broken into its
// chips, pushed, and the frame stepped).
#include <benchmark/benchmark.h>

#include <vector>

#include "content/pooling/PoolServices.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Resources.h"
#include "engine/Core/Transform.h"
#include "engine/Fracture/FractureBody.h"
#include "engine/Physics/Physics.h"
#include "engine/Testing/TestWorld.h"
#include "game/Pooling/ePrefabPool.h"
#include "game/gameplay/Smashing.h"

using namespace Engine;
using Halvek::ObjectPool::ePrefabPool;

namespace {

PrefabRef RockTemplate(ePrefabPool shape) {
    Content::RegisterPoolResources();
    return Resources::Load<Prefab>(Content::PoolTemplatePath(shape));
}

// A rock at the level's scale, whole, with its body on.
EggController* MakeRock(ePrefabPool shape) {
    GameObject* object = nullptr;
    {
        World::BuildScope scope(World::Current());
        object = Instantiate(*RockTemplate(shape));
        object->transform()->SetLocalScale(glm::vec3(3.5f));
    }
    auto* rock = object->GetComponent<EggController>();
    rock->SetActiveRigid(true);
    return rock;
}

// Run once per process: the first use builds the shape's mesh and cuts its pieces ahead.
void RockTemplateFirstUse(benchmark::State& state) {
    Testing::TestWorld test;
    const auto shape = static_cast<ePrefabPool>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(MakeRock(shape));
    }
}
BENCHMARK(RockTemplateFirstUse)
    ->Arg(static_cast<int>(ePrefabPool::RockSquare))
    ->Arg(static_cast<int>(ePrefabPool::RockVertical))
    ->Arg(static_cast<int>(ePrefabPool::RockHorizontal))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void ShatterRock(benchmark::State& state) {
    Testing::TestWorld test;
    MakeRock(ePrefabPool::RockVertical);  // the pieces are made ahead, outside the timing
    std::size_t pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EggController* rock = MakeRock(ePrefabPool::RockVertical);
        state.ResumeTiming();
        rock->fractureBody->Demolish();
        state.PauseTiming();
        pieces = rock->fractureBody->fragmentObjects().size();
        for (const auto& piece : rock->fractureBody->fragmentObjects()) {
            test.world().DestroyImmediate(piece.Get());
        }
        test.world().DestroyImmediate(rock->gameObject());
        state.ResumeTiming();
    }
    state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(ShatterRock)->Unit(benchmark::kMicrosecond);

// One strike: a piece of a shattered rock cracks into its chips (hook, push), then a frame with
// them flying (the piece's removal, physics, the rest of the frame).
void HammerStrikeFrame(benchmark::State& state) {
    Testing::TestWorld test;
    Physics::IgnoreLayerCollision(kCrackPieceLayer, kFlyingPieceLayer);
    EggController* rock = nullptr;
    std::vector<CrackFragment*> pieces;
    std::size_t next = 0;
    for (auto _ : state) {
        if (next == pieces.size()) {
            state.PauseTiming();
            if (rock) {
                for (GameObject* object : test.world().AllGameObjects()) {
                    if (object->GetComponent<CrackFragment>()) {
                        test.world().DestroyImmediate(object);
                    }
                }
                test.world().DestroyImmediate(rock->gameObject());
            }
            rock = MakeRock(ePrefabPool::RockVertical);
            rock->fractureBody->Demolish();
            pieces.clear();
            for (const auto& piece : rock->fractureBody->fragmentObjects()) {
                pieces.push_back(piece->GetComponent<CrackFragment>());
            }
            next = 0;
            test.Step(1);
            state.ResumeTiming();
        }
        pieces[next++]->Crack(glm::vec3(0.0f, 1.0f, -3.0f));
        test.Step(1);
    }
}
BENCHMARK(HammerStrikeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
