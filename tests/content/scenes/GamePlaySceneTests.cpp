#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/scenes/ConsentAnswer.h"
#include "engine/Animation/Animator.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Audio/HeadlessAudioBackend.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"
#include "engine/Physics/PhysicsWorld.h"
#include "engine/Render/Camera.h"
#include "engine/Testing/TestWorld.h"
#include "engine/UI/Image.h"
#include "game/Audio/AudioManager.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Canvas/LoadingTransitionFX.h"
#include "game/Canvas/SceneLoadManager.h"
#include "game/Canvas/SplashSceneManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/Pooling/PoolingManager.h"
#include "game/ads/API.h"
#include "game/analytics/TrackingManager.h"
#include "game/config/RemoteConfigManager.h"
#include "game/gameplay/GameManager.h"

using namespace Engine;
using Halvek::UIManager::CanvasManager;

namespace {

// The game's start as a first run makes it: the splash, the consent answered, GamePlay active.
bool StartIntoGamePlay(Testing::TestWorld& test) {
    Content::RegisterContent();
    test.world().LoadScene(Content::StartSceneName());
    return ContentTesting::AnswerConsent(test) &&
           test.StepUntil([] { return SceneManager::GetActiveScene().name() == "GamePlay"; }, 200);
}

// The game's own start: the splash fills its bar and hands over to GamePlay, whose services and
// interface registry are up; a reload of GamePlay then goes through the overlay's plain cover.
TEST(GamePlaySceneTest, TheSplashHandsOverToGamePlayAndGamePlayReloadsUnderTheCover) {
    Testing::TestWorld test;
    Content::RegisterContent();
    ASSERT_EQ(Content::StartSceneName(), "SPL");
    test.world().LoadScene(Content::StartSceneName());
    Ref<UI::Image> bar(SplashSceneManager::Instance()->LoadingBar);
    test.RunFor(0.5);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "SPL");
    EXPECT_NEAR(bar->fillAmount(), 0.45f, 0.02f);

    ASSERT_TRUE(ContentTesting::AnswerConsent(test));
    ASSERT_TRUE(
        test.StepUntil([] { return SceneManager::GetActiveScene().name() == "GamePlay"; }, 60));
    test.Step();
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_TRUE(GameData::IsInstanceValid());
    EXPECT_TRUE(Halvek::Audio::AudioManager::IsInstanceValid());
    EXPECT_TRUE(Halvek::ObjectPool::PoolingManager::IsInstanceValid());
    EXPECT_TRUE(API::IsInstanceValid());
    EXPECT_TRUE(Halvek::Analytics::TrackingManager::IsInstanceValid());
    EXPECT_TRUE(Halvek::RemoteService::RemoteConfigManager::IsInstanceValid());
    // The background music started when GamePlay took over, looping.
    const auto music = AudioSystem::Get().headless()->PlaysOf("BGM");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_TRUE(music.front().loop);
    CanvasManager* registry = CanvasManager::Instance();
    ASSERT_NE(registry, nullptr);
    EXPECT_NE(registry->Layer(eUIType::AlwaysOnTop), nullptr);
    ASSERT_TRUE(SceneLoadManager::IsInstanceValid());
    EXPECT_EQ(SceneLoadManager::Instance()->gameObject()->scene(), &test.world().persistentScene());

    Ref<CanvasManager> oldRegistry(registry);
    SceneLoadManager::Instance()->LoadSceneGamePlay(true);
    EXPECT_EQ(LoadingTransitionFX::Instance()->transitionType,
              LoadingTransitionFX::TransitionType::Type3);
    ASSERT_TRUE(test.StepUntil([&] { return !oldRegistry; }, 120));
    test.RunFor(1.5);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "GamePlay");
    EXPECT_FALSE(SceneLoadManager::Instance()->isLoading);
    EXPECT_TRUE(LoadingTransitionFX::Instance()->animator->GetCurrentStateInfo().IsName(
        "LoadingTransitionIdle"));
    EXPECT_EQ(FindObjectsOfType<SceneLoadManager>().size(), 1u);
    // The only errors: the registry's word that screens not built yet are missing.
    for (const LogLine& line : test.log().Lines()) {
        if (line.level == LogLevel::Error) {
            EXPECT_EQ(line.text.rfind("CanvasManager: the screen ", 0), 0u) << line.text;
        }
    }
}

// The trees the level's first physics steps need (the work table's, the platter's and the
// item's) are started with the scene's building, not when their colliders first step.
TEST(GamePlaySceneTest, TheFirstStepsTreesAreStartedWithTheScenesBuilding) {
    Testing::TestWorld test;
    ASSERT_TRUE(StartIntoGamePlay(test));
    const PhysicsWorld& physics = PhysicsWorld::Of(test.world());
    const long started = physics.meshTreeBuilds();
    EXPECT_GE(started, 3);
    test.RunFor(1.0);
    ASSERT_TRUE(GameManager::IsInstanceValid());
    EXPECT_EQ(GameManager::Instance()->gameplayStatus, GameManager::GamePlayState::playing);
    EXPECT_EQ(physics.meshTreeBuilds(), started) << "the level started on the trees started then";
}

// The props and the items are built once for the run, and so are their colliders' triangle
// trees: a reload of GamePlay builds none again.
TEST(GamePlaySceneTest, AReloadBuildsNoTriangleTreeAgain) {
    Testing::TestWorld test;
    ASSERT_TRUE(StartIntoGamePlay(test));
    test.RunFor(1.0);
    const PhysicsWorld& physics = PhysicsWorld::Of(test.world());
    const long builds = physics.meshTreeBuilds();
    ASSERT_GT(builds, 0);
    for (int reload = 0; reload < 2; ++reload) {
        SCOPED_TRACE(testing::Message() << "reload " << reload);
        Ref<CanvasManager> oldRegistry(CanvasManager::Instance());
        SceneLoadManager::Instance()->LoadSceneGamePlay(true);
        ASSERT_TRUE(test.StepUntil([&] { return !oldRegistry; }, 120));
        test.RunFor(1.5);
        ASSERT_EQ(SceneManager::GetActiveScene().name(), "GamePlay");
        EXPECT_EQ(physics.meshTreeBuilds(), builds);
    }
}

}  // namespace
