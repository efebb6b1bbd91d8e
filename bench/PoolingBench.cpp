// Costs of the pools: building the game's pool service (every pre-warmed instance), one hand-out
// and return of a pooled bubble, and taking an instance out of the middle of a long idle queue.
#include <benchmark/benchmark.h>

#include <vector>

#include "content/config/CoreServices.h"
#include "content/pooling/PoolServices.h"
#include "engine/Core/GameObject.h"
#include "engine/Testing/TestWorld.h"
#include "game/Pooling/PoolingManager.h"

using namespace Halvek::ObjectPool;

namespace {

void PoolServiceStartUp(benchmark::State& state) {
    Engine::Testing::TestWorld test;
    Content::BuildCoreServices();
    for (auto _ : state) {
        PoolingManager* manager = Content::BuildPoolServices();
        benchmark::DoNotOptimize(manager);
        state.PauseTiming();
        Engine::Destroy(manager->gameObject());
        test.Step();
        state.ResumeTiming();
    }
}
BENCHMARK(PoolServiceStartUp)->Unit(benchmark::kMillisecond);

void PoolHandOutAndReturn(benchmark::State& state) {
    Engine::Testing::TestWorld test;
    Content::BuildCoreServices();
    PoolingManager* manager = Content::BuildPoolServices();
    auto* parent = Engine::GameObject::Create("Item");
    for (auto _ : state) {
        BasePooling* bubble =
            manager->GetObject(ePrefabPool::Bubble, parent->transform(), glm::vec3(0, 1, 0));
        bubble->Disable();
    }
}
BENCHMARK(PoolHandOutAndReturn)->Unit(benchmark::kMicrosecond);

// An instance woken by hand in the middle of `range(0)` idle ones walks the whole queue.
void PoolOutOfTheMiddle(benchmark::State& state) {
    Engine::Testing::TestWorld test;
    Content::BuildCoreServices();
    PoolingManager* manager = Content::BuildPoolServices();
    std::vector<BasePooling*> out;
    for (int i = 0; i < state.range(0); ++i) {
        out.push_back(manager->GetObject(ePrefabPool::Bubble));
    }
    for (BasePooling* instance : out) {
        instance->Disable();
    }
    BasePooling* middle = out[out.size() / 2];
    for (auto _ : state) {
        middle->gameObject()->SetActive(true);
        middle->gameObject()->SetActive(false);
    }
}
BENCHMARK(PoolOutOfTheMiddle)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
