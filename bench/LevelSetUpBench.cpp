// What the level flow pays to set a level up in the GamePlay scene (GameManager::SetUpStart with
// the camera): the last item or rock cleared, the next one made (its own copy of the mesh and a
// collider sharing the item's triangle tree) or taken from the pool, the cleaner preparing it
// (all red, the vertex index), the gun shown and the level view fitted to the item.
#include <benchmark/benchmark.h>

#include "content/Content.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Testing/TestWorld.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/gameplay/GameManager.h"
#include "game/home/HomeManager.h"

namespace {

// state.range(0): the level index (0 the vase, 5 a rock, 9 the bicycle on the big turntable).
void LevelSetUp(benchmark::State& state) {
    Engine::Testing::TestWorld test;
    HomeManager::startGame = true;
    Content::RegisterContent();
    test.world().LoadScene("GamePlay");
    test.Step(3);
    GameManager* flow = GameManager::Instance();
    GameData* data = GameData::Instance();
    const int level = static_cast<int>(state.range(0));
    // Once untimed: an item's model and looks are built on its first use.
    data->SetCurrentLevel(level);
    flow->SetUpStart(true);
    test.Step();
    for (auto _ : state) {
        data->SetCurrentLevel(level);
        flow->SetUpStart(true);
        state.PauseTiming();
        test.Step();  // the last item is freed at the end of the frame
        state.ResumeTiming();
    }
    const auto* filter = flow->TargetObject()->GetComponent<Engine::MeshFilter>();
    state.counters["vertices"] =
        filter && filter->mesh() ? static_cast<double>(filter->mesh()->vertices().size()) : 0.0;
}
BENCHMARK(LevelSetUp)->Arg(0)->Arg(5)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace
