#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "content/Content.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Platform/Input.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Render/NullRenderBackend.h"
#include "engine/Render/Renderer.h"
#include "engine/Testing/TestWorld.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PlayerMovement.h"
#include "game/gameplay/Smashing.h"
#include "game/home/HomeManager.h"

namespace {

constexpr double kDt = 1.0 / 30.0;

// A mid-range phone's frame: draw calls and triangles (bench/DrawBudgetBench.cpp measures every
// view through GL).
constexpr int kDrawBudget = 150;
constexpr long kTriangleBudget = 300'000;

// A rock level of the GamePlay scene played through its hammer phase by a player sweeping the
// hammer to and fro: the level flow, the rock template, the hammer rig and the smashing classes
// together. The frame with the most rubble keeps inside a phone's draw budget.
TEST(GamePlaySmashing, SweepingTheHammerBreaksTheRockAndTheRelicGoesBackToBeWashed) {
    HomeManager::startGame = false;
    HomeManager::openGame = false;
    Engine::Screen::SetSize(540, 960);
    Engine::Testing::TestWorld test;
    Content::RegisterContent();
    test.world().LoadScene("GamePlay");
    test.Step(3);
    GameData::Instance()->SetCurrentLevel(5);  // the golden idol, in a tall rock
    GameManager* flow = GameManager::Instance();
    flow->SetUpStart(true);
    test.Step(2);
    ASSERT_NE(flow->TargetObject()->GetComponent<EggController>(), nullptr);

    flow->SetupEggLevel();  // as the level screen does when it opens
    ASSERT_TRUE(test.StepUntil([&] { return flow->isSmashingEgg; }, 120, kDt));
    Engine::GameObject* idol = flow->TargetObject();
    ASSERT_NE(idol, nullptr);
    HammerController* hammer = HammerController::Instance();
    ASSERT_NE(hammer, nullptr);
    EXPECT_TRUE(hammer->gameObject()->activeInHierarchy());

    // Side to side and up and down across the screen, until the item is freed.
    Engine::Input::PointerDown(0, {100.0f, 200.0f});
    int frame = 0;
    const bool freed = test.StepUntil(
        [&] {
            const float t = static_cast<float>(frame++);
            Engine::Input::PointerMove(
                0, {270.0f + 220.0f * std::sin(t * 0.1f), 480.0f + 380.0f * std::sin(t * 0.043f)});
            return hammer->currCrackCount >= HammerController::kStrikesToFree;
        },
        600, kDt);
    Engine::Input::PointerUp(0, {270.0f, 200.0f});
    ASSERT_TRUE(freed) << "strikes " << hammer->currCrackCount << " in 20 s of sweeping";
    // Every piece broken off is on the table, with the level screen over it: drawn (headless,
    // counted as a device would be asked) within the budget.
    const Engine::Renderer* renderer = test.world().AddSystem(
        std::make_unique<Engine::Renderer>(std::make_unique<Engine::NullRenderBackend>()));
    test.Step(1, kDt);
    const Engine::RenderStats& drawn = renderer->backend().lastFrameStats();
    EXPECT_GT(flow->crackHolder->childCount(), 60);
    EXPECT_LE(drawn.drawCalls, kDrawBudget);
    EXPECT_LE(drawn.triangles, kTriangleBudget);
    // The pieces draw in batches of their two looks, not one by one (only pieces too large for a
    // batch draw alone).
    int pieceDraws = 0;
    const auto* null = static_cast<const Engine::NullRenderBackend*>(&renderer->backend());
    for (const Engine::NullRenderBackend::Draw& draw : null->lastFrame().draws) {
        pieceDraws +=
            !draw.renderer || draw.renderer->transform()->IsChildOf(flow->crackHolder.Get());
    }
    EXPECT_LE(pieceDraws, 6);

    // The turn and the way back: the relic on the turning turntable at its washing size, the
    // pieces gone, the hammer put away.
    test.RunFor(4.3, kDt);
    PlayerMovement* podium = flow->Podium();
    ASSERT_NE(podium, nullptr);
    EXPECT_EQ(idol->transform()->parent(), podium->rotateObject.Get());
    EXPECT_LT(glm::length(idol->transform()->localPosition()), 1e-3f);
    EXPECT_TRUE(podium->autoRotate);
    EXPECT_EQ(flow->crackHolder->childCount(), 0);
    EXPECT_FALSE(flow->isSmashingEgg);
    EXPECT_FALSE(hammer->gameObject()->activeSelf());
    EXPECT_EQ(flow->TargetObject(), idol) << "the relic is what gets washed";
}

}  // namespace
