// Costs of a rock level's smashing at the game's sizes: the first rock of a shape (its mesh and
// its pieces made ahead, once per run), shattering a rock at the start of the hammer phase (the
// pieces' objects with their hook), the GamePlay scene's frame of a hammer strike (a piece broken
// into its chips, pushed, and the frame stepped) and its frame once the chips have settled.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "content/Content.h"
#include "content/pooling/PoolServices.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Resources.h"
#include "engine/Core/Transform.h"
#include "engine/Fracture/FractureBody.h"
#include "engine/Physics/Physics.h"
#include "engine/Testing/TestWorld.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/Pooling/ePrefabPool.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Smashing.h"
#include "game/home/HomeManager.h"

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

// Cracks its piece in its Update, as the strike clip's impact event does: after the frame's
// physics steps, so the piece is gone before the next step.
class Striker : public Component {
public:
    Ref<CrackFragment> piece;
    glm::vec3 origin{0.0f};

protected:
    void Update() override {
        if (CrackFragment* target = piece.Get()) {
            target->Crack(origin);
        }
        piece = nullptr;
    }
};

// The hammer phase in the GamePlay scene, a strike a frame: the piece nearest the hammer's head
// cracks into its chips (hook, push) within the frame, which runs with the chips of the earlier
// strikes flying or resting on the table. A new rock is shattered, untimed, when one runs out of
// pieces.
void HammerStrikeFrame(benchmark::State& state) {
    Testing::TestWorld test;
    HomeManager::startGame = true;
    Content::RegisterContent();
    test.world().LoadScene("GamePlay");
    test.Step(3);
    GameManager* flow = GameManager::Instance();
    HammerController* hammer = nullptr;
    std::vector<Ref<CrackFragment>> pieces;
    const auto shatter = [&] {
        GameData::Instance()->SetCurrentLevel(5);
        flow->SetUpStart(true);
        test.Step();
        flow->SetupEggLevel();
        test.StepUntil([&] { return flow->isSmashingEgg; }, 200);
        hammer = HammerController::Instance();
        pieces.clear();
        for (CrackFragment* piece :
             flow->crackHolder->gameObject()->GetComponentsInChildren<CrackFragment>()) {
            pieces.emplace_back(piece);
        }
        std::sort(pieces.begin(), pieces.end(), [&](const auto& a, const auto& b) {
            const glm::vec3 head = hammer->startPosUp->position();
            return glm::distance(a->transform()->position(), head) <
                   glm::distance(b->transform()->position(), head);
        });
    };
    shatter();
    auto* striker = GameObject::Create("Striker")->AddComponent<Striker>();
    test.Step(1);
    std::size_t next = 0;
    for (auto _ : state) {
        if (next == pieces.size()) {
            state.PauseTiming();
            shatter();
            next = 0;
            state.ResumeTiming();
        }
        striker->piece = pieces[next++];
        striker->origin = hammer->startPosUp->position();
        test.Step(1);
    }
    state.counters["pieces"] = static_cast<double>(pieces.size());
}
BENCHMARK(HammerStrikeFrame)->Unit(benchmark::kMicrosecond);

// A frame of the hammer phase with every piece broken and the chips settled on the table.
void RubbleFrame(benchmark::State& state) {
    Testing::TestWorld test;
    HomeManager::startGame = true;
    Content::RegisterContent();
    test.world().LoadScene("GamePlay");
    test.Step(3);
    GameManager* flow = GameManager::Instance();
    GameData::Instance()->SetCurrentLevel(5);
    flow->SetUpStart(true);
    test.Step();
    flow->SetupEggLevel();
    test.StepUntil([&] { return flow->isSmashingEgg; }, 200);
    for (CrackFragment* piece :
         flow->crackHolder->gameObject()->GetComponentsInChildren<CrackFragment>()) {
        piece->Crack(glm::vec3(0.0f, 3.0f, -6.0f));
    }
    test.RunFor(3.0);
    for (auto _ : state) {
        test.Step(1);
    }
    state.counters["chips"] = static_cast<double>(flow->crackHolder->childCount());
}
BENCHMARK(RubbleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
