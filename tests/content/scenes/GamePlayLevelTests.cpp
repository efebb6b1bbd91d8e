/*
 * Loads the real GamePlay scene and plays it through its own managers, checking the wiring of the
 * level, the framing of the item, and washing through to victory. The fixture resets the static
 * start flags, fixes the screen size and steps a few frames before taking the GameManager that the
 * tests work through. GameData chooses the level, SetUpStart places its item on a podium, PlayGame
 * opens it for washing, and Cleaner's progress ends it. Tests that change level must follow that
 * order.
 */
#include "content/scenes/GamePlayLevel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "content/Content.h"
#include "content/items/ItemTemplates.h"
#include "content/props/PropModels.h"
#include "content/scenes/LevelSet.h"
#include "engine/Animation/Animator.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/Testing/TestWorld.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/GameConfig.h"
#include "game/gameplay/Cleaner.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/PlayerMovement.h"
#include "game/home/HomeManager.h"

namespace {

using Engine::GameObject;
using Engine::Transform;

// The GamePlay scene as the game opens it, a few frames in.
class GamePlayLevelTest : public ::testing::Test {
protected:
    GamePlayLevelTest() {
        // These flags are static and outlive a world, so they are cleared before the scene can
        // read them and again in the destructor for whichever test runs next.
        HomeManager::startGame = false;
        HomeManager::openGame = false;
        // A portrait screen, set before loading. The camera's aspect ratio depends on it, and so
        // do the viewport limits checked below.
        Engine::Screen::SetSize(540, 960);
        Content::RegisterContent();
        test.world().LoadScene("GamePlay");
        // The manager is looked up only after a few frames, once the scene's objects have had time
        // to start.
        test.Step(3);
        flow = GameManager::Instance();
    }
    ~GamePlayLevelTest() override {
        HomeManager::startGame = false;
        HomeManager::openGame = false;
    }

    // The viewport box of the item over a whole turn of its turntable.
    std::pair<glm::vec2, glm::vec2> ViewOfTheItemOverATurn() {
        Transform* turning = flow->Podium()->rotateObject.Get();
        // Measured in the turntable's own space, where the item does not move as the table turns,
        // so one box serves for all the angles.
        const Engine::Bounds b = Content::LevelSet::BoundsIn(*flow->TargetObject(), *turning);
        Engine::Camera* camera = Engine::Camera::main();
        // Starts inverted, so the first projected corner replaces both ends.
        glm::vec2 lo(1e9f), hi(-1e9f);
        // 24 angles, 15 degrees apart. The turntable is really rotated and is left at 345 degrees
        // afterwards.
        for (float turn = 0.0f; turn < 360.0f; turn += 15.0f) {
            turning->SetLocalEulerAngles({0.0f, turn, 0.0f});
            for (int corner = 0; corner < 8; ++corner) {
                // The three bits of the number choose minimum or maximum per axis: corner 5 is
                // binary 101, so maximum x, minimum y, maximum z.
                const glm::vec3 local((corner & 1) ? b.max().x : b.min().x,
                                      (corner & 2) ? b.max().y : b.min().y,
                                      (corner & 4) ? b.max().z : b.min().z);
                // Viewport coordinates run from 0 to 1 across the screen. The depth is dropped
                // when only x and y are kept.
                const glm::vec3 v = camera->WorldToViewportPoint(turning->TransformPoint(local));
                lo = glm::min(lo, glm::vec2(v));
                hi = glm::max(hi, glm::vec2(v));
            }
        }
        return {lo, hi};
    }

    Engine::Testing::TestWorld test;
    GameManager* flow = nullptr;
};

TEST_F(GamePlayLevelTest, EveryLevelComponentIsOnTheLevelSetWithItsFields) {
    ASSERT_NE(flow, nullptr);
    for (PlayerMovement* podium : {flow->bigPodium.Get(), flow->smallPodium.Get()}) {
        ASSERT_NE(podium, nullptr);
        ASSERT_TRUE(podium->rotateObject);
        // The turning part has to hang below its podium, or it would not move along with it.
        EXPECT_TRUE(podium->rotateObject->IsChildOf(podium->transform()));
    }
    EXPECT_TRUE(flow->winConfetti);
    EXPECT_TRUE(flow->tutContent);
    EXPECT_TRUE(flow->defaultEggPos);
    EXPECT_TRUE(flow->smashEggPos);
    ASSERT_TRUE(flow->eggHolder);
    ASSERT_TRUE(flow->crackHolder);
    EXPECT_TRUE(flow->crackHolder->IsChildOf(flow->eggHolder.Get()));
    // Praise texts are interface elements: their anchor is on the canvas.
    ASSERT_TRUE(flow->textVFXPos);
    EXPECT_NE(dynamic_cast<Engine::UI::RectTransform*>(flow->textVFXPos.Get()), nullptr);
    EXPECT_NE(flow->textVFXPos->GetComponentInParent<Engine::UI::Canvas>(), nullptr);

    PlayerController* gun = PlayerController::Instance();
    ASSERT_NE(gun, nullptr);
    // The references have different types, so each is turned into a bool to let one loop check
    // them.
    for (bool wired :
         {bool(gun->waterGun), bool(gun->shootPoint), bool(gun->startShotPoint),
          bool(gun->splashParticles), bool(gun->waterStream), bool(gun->waterVFX),
          bool(gun->foamVFX), bool(gun->posControl), bool(gun->gunWaterPar), bool(gun->gunFoamPar),
          bool(gun->animator), bool(gun->waterIdle), bool(gun->waterHit)}) {
        EXPECT_TRUE(wired);
    }
    EXPECT_EQ(gun->listSkinGun.size(), static_cast<std::size_t>(Content::kGunSkinCount));
    EXPECT_EQ(gun->mainCamera.Get(), Engine::Camera::main());
    Cleaner* cleaner = gun->GetComponent<Cleaner>();
    ASSERT_NE(cleaner, nullptr);
    // The gun must refer to the cleaner on its own object, not to some other one in the scene.
    EXPECT_EQ(gun->cleaner.Get(), cleaner);
    EXPECT_TRUE(cleaner->mudParticles);

    HomeManager* home = HomeManager::Instance();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->mainCam.Get(), Engine::Camera::main());
    ASSERT_TRUE(home->camControl);
    // The camera moves with its control object, so it has to be somewhere below it in the
    // hierarchy.
    EXPECT_TRUE(Engine::Camera::main()->transform()->IsChildOf(home->camControl.Get()));
    EXPECT_TRUE(home->gun && home->gunHomePos && home->gunGameplayPos);
    EXPECT_TRUE(home->camSmashEggPos && home->camGameplayPos);
}

TEST_F(GamePlayLevelTest, TheFirstLevelsItemStandsOnTheTurningTurntableAtItsWashingSize) {
    EXPECT_TRUE(HomeManager::startGame) << "a new player goes straight into the level";
    GameObject* item = flow->TargetObject();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->CompareTag(Content::kToCleanTag));
    PlayerMovement* podium = flow->Podium();
    ASSERT_EQ(podium, flow->smallPodium.Get());
    EXPECT_EQ(item->transform()->parent(), podium->rotateObject.Get());
    EXPECT_FLOAT_EQ(item->transform()->lossyScale().x, Content::WashItemScale(0));
    EXPECT_FLOAT_EQ(flow->defaultItemScale, Content::WashItemScale(0));
    // Measured in the turntable's space, so the height does not depend on how far the item has
    // already turned.
    const float height = Content::LevelSet::BoundsIn(*item, *podium->rotateObject).size().y;
    EXPECT_NEAR(height, Content::kWashItemSize, 0.01f);

    const glm::quat before = podium->rotateObject->localRotation();
    test.RunFor(1.0);
    // Multiplying by the inverse of the old rotation leaves just the turn made in between. Over
    // one second its angle in degrees equals the speed in degrees per second.
    EXPECT_NEAR(
        glm::degrees(glm::angle(podium->rotateObject->localRotation() * glm::inverse(before))),
        podium->rotationSpeed, 0.2f);
}

// The level view is fitted to each level's item (or rock) when the level is set up.
TEST_F(GamePlayLevelTest, TheLevelViewKeepsEachItemInViewAtEveryTurnAndFillsIt) {
    GameData* data = GameData::Instance();
    for (int level : {0, 2, 5, 9, 27, 35}) {
        SCOPED_TRACE(level);
        data->SetCurrentLevel(level);
        // Reads the current level, so it must come after SetCurrentLevel; the step then lets the
        // new item and view settle before they are measured.
        flow->SetUpStart(true);
        test.Step();
        ASSERT_NE(flow->TargetObject(), nullptr);
        // The level's record decides the podium: large items go on the big one and the rest on the
        // small one.
        EXPECT_EQ(flow->Podium(),
                  flow->LevelRecord()->bigItem ? flow->bigPodium.Get() : flow->smallPodium.Get());
        const auto [lo, hi] = ViewOfTheItemOverATurn();
        EXPECT_GE(lo.x, 0.0f);
        EXPECT_GE(lo.y, 0.0f);
        EXPECT_LE(hi.x, 1.0f);
        EXPECT_LE(hi.y, 1.0f);
        // Only the larger of the two spans is tested, because a tall narrow item cannot fill the
        // width, nor a flat one the height.
        EXPECT_GT(std::max(hi.x - lo.x, hi.y - lo.y), 0.6f) << "the item fills the view";
    }
}

// The cleaner on the gun's object prepares the item the flow put on the turntable; washing it
// clean ends the level in victory.
TEST_F(GamePlayLevelTest, WashingTheFirstItemCleanWinsTheLevel) {
    Cleaner* cleaner = Cleaner::Instance();
    ASSERT_NE(cleaner, nullptr);
    GameObject* item = flow->TargetObject();
    ASSERT_EQ(cleaner->taregtObject.Get(), item) << "prepared when the level started";
    EXPECT_FLOAT_EQ(cleaner->cleaningRadius, 1.0f);
    flow->PlayGame();  // as the level screen does when it opens
    // These are in the mesh's local space, while the cleaner takes world positions, hence the
    // transform in the loop.
    const auto& vertices = cleaner->paint().mesh()->vertices();
    const Transform* placed = item->transform();
    // Washes at vertices 0, 97, 194 and so on. The brush radius covers the neighbours, so a sparse
    // walk is enough, and it stops as soon as the level is won.
    for (std::size_t i = 0; i < vertices.size() && !flow->IsGameOver(); i += 97) {
        cleaner->ColorVertecis(placed->TransformPoint(vertices[i]));
    }
    ASSERT_TRUE(flow->IsGameOver()) << "clean " << Cleaner::clean;
    // Winning only stops play at first. The level number, the victory state and the collected item
    // follow within the next 2.1 seconds.
    EXPECT_EQ(GameData::Instance()->CurrentLevel(), 0);
    test.RunFor(2.1);
    EXPECT_EQ(flow->gameplayStatus, GameManager::GamePlayState::victory);
    EXPECT_EQ(GameData::Instance()->CurrentLevel(), 1);
    EXPECT_EQ(GameData::Instance()->ListItemCollectedID(), GameData::IdList{0});
}

// A level opened while a room view had put the gun away gets its level view back when it starts,
// so a foam level's gun switch ends and the level can be washed.
TEST_F(GamePlayLevelTest, ALevelOpenedFromARoomViewIsPlayedWithTheGunOut) {
    // Puts the gun away, as the assertion below confirms; otherwise the test would not show that
    // PlayGame brings it back.
    HomeManager::Instance()->CamSetup(CamPosType::Collection);
    PlayerController* gun = PlayerController::Instance();
    ASSERT_FALSE(gun->animator->gameObject()->activeInHierarchy());
    GameData::Instance()->SetCurrentLevel(3);  // a foam level
    flow->SetUpStart(false);
    flow->gameplayStatus = GameManager::GamePlayState::none;
    flow->PlayGame();
    EXPECT_TRUE(gun->animator->gameObject()->activeInHierarchy());
    // IsGameOver also reports true while the guns are being switched, which keeps the level from
    // being washed during the change.
    EXPECT_TRUE(flow->IsGameOver()) << "the switch to the foam gun is under way";
    // Up to 180 frames for the switch to finish. It cannot finish if the gun's animator is still
    // on an inactive object.
    ASSERT_TRUE(test.StepUntil([&] { return !flow->IsGameOver(); }, 180));
    EXPECT_TRUE(gun->IsFoamGun());
}

}  // namespace
