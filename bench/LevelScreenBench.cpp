// Costs of the in-level screen: one report of the cleaner (the bar's target, the next-level
// rule, the stars and the percentage), and a GamePlay frame with and without the screen while the
// cleaner reports every frame.
#include <cmath>

#include <benchmark/benchmark.h>

#include "content/Content.h"
#include "engine/Core/World.h"
#include "engine/Testing/TestWorld.h"
#include "game/Canvas/CanvasManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/gameplay/Cleaner.h"
#include "game/gameplay/GameplayMenu.h"

using namespace Engine;
using Halvek::UIManager::CanvasManager;

namespace {

// GamePlay over level index 1 with the screen opened (or closed) and done with its clip.
void OpenGamePlay(Testing::TestWorld& world, bool withScreen) {
    Content::RegisterContent();
    world.world().LoadScene("GamePlay");
    world.Step();
    GameData::Instance()->SetCurrentLevel(1);
    CanvasManager* registry = CanvasManager::Instance();
    if (auto* shown = registry->FindEnabling(eUIName::GameplayMenu)) {
        registry->Pop(shown);
    }
    if (withScreen) {
        registry->Push(eUIName::GameplayMenu);
    }
    world.RunFor(0.5);
}

// The clean fraction creeping up as while washing, staying below the stars' thresholds after the
// first so that each report does the usual work.
float NextClean(float clean) {
    return std::fmod(clean + 0.0005f, 0.55f);
}

void BM_LevelScreenReport(benchmark::State& state) {
    Testing::TestWorld world;
    OpenGamePlay(world, true);
    float clean = 0.0f;
    for (auto _ : state) {
        clean = NextClean(clean);
        Cleaner::OnClean.Invoke(clean);
    }
    benchmark::DoNotOptimize(GameplayMenu::Instance()->xPos);
}
BENCHMARK(BM_LevelScreenReport)->Unit(benchmark::kMicrosecond);

// Arg 1: the screen open; 0: closed. The difference is the screen's share of a frame.
void BM_LevelScreenFrame(benchmark::State& state) {
    Testing::TestWorld world;
    OpenGamePlay(world, state.range(0) == 1);
    float clean = 0.0f;
    for (auto _ : state) {
        clean = NextClean(clean);
        Cleaner::clean = clean;
        Cleaner::OnClean.Invoke(clean);
        world.Step();
    }
}
BENCHMARK(BM_LevelScreenFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
