/*
 * Drives scene changes from the request to the uncovered overlay in a stepped test world and
 * checks the state at each stage. Scenes are built by registered callbacks, and an animator
 * controller with timed events supplies the overlay's cover and uncover signals. The fixture hooks
 * the world's unloading signal to record the pool and the bar while the outgoing scene still
 * exists; tests read that record after the change. A world step is 1/60 s, so step counts and clip
 * lengths together decide which state a check sees.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Animation/AnimationClip.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Time.h"
#include "engine/Core/World.h"
#include "engine/Testing/TestWorld.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiFactory.h"
#include "game/Canvas/CanvasServiceHooks.h"
#include "game/Canvas/Loader.h"
#include "game/Canvas/LoadingTransitionFX.h"
#include "game/Canvas/SceneLoadManager.h"
#include "game/Canvas/SplashSceneManager.h"
#include "game/Canvas/TimeManager.h"
#include "game/Pooling/BasePooling.h"
#include "game/Pooling/PoolAsset.h"
#include "game/Pooling/PoolingManager.h"

using Engine::GameObject;
using Engine::SceneManager;
using Engine::UI::RectTransform;
using Engine::UI::UiFactory;
using Type = LoadingTransitionFX::TransitionType;
using namespace Halvek::ObjectPool;

namespace {

constexpr float kCoverSeconds = 1.0f;  // longer than the type 2 bar fill (400 / 2000 s)
// The type 2 fill time follows from this width. At 2000 units or more the fill would take as long
// as the cover clip, and the Arcade test could no longer tell which of the two started the load.
constexpr float kBarWidth = 400.0f;

// Built on first use and shared by the overlay of each scene built later; the pointer to const
// keeps users from altering it. The state names must match those the transition code plays, since
// the tests check them by name.
std::shared_ptr<const Engine::AnimatorController> OverlayMachine() {
    static const auto controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>("Overlay");
        auto idle = std::make_shared<Engine::AnimationClip>("LoadingTransitionIdle");
        // At rest the cover is switched off, so a finished transition leaves the screen clear.
        idle->Active("Cover", {{0.0f, false}});
        c->AddState("LoadingTransitionIdle", idle);
        for (const char* type : {"Type1", "Type2", "Type3"}) {
            auto in = std::make_shared<Engine::AnimationClip>(std::string("In") + type);
            // The event sits at the clip's end and reports that the screen is covered. A type 3
            // change starts loading on it, so moving it moves the load.
            in->Active("Cover", {{0.0f, true}}).Event(kCoverSeconds, "EndLoadingInAnimEvent");
            auto out = std::make_shared<Engine::AnimationClip>(std::string("Out") + type);
            // The cover stays on from the start and drops at 0.3 s, at the same moment as the
            // event. Uncovering is thus over within the 0.4 s the tests allow for it.
            out->Active("Cover", {{0.0f, true}, {0.3f, false}})
                .Event(0.3f, "EndLoadingOutAnimEvent");
            c->AddState(std::string("LoadingTransitionIn") + type, in);
            c->AddState(std::string("LoadingTransitionOut") + type, out);
        }
        return c;
    }();
    return controller;
}

// The persistent loader with a minimal overlay: a cover and a bar.
void BuildLoader(bool withOverlay) {
    GameObject* root = GameObject::Create("SceneLoadManager");
    root->AddComponent<SceneLoadManager>();
    // A manager alone, for the scene that checks what a request does when no overlay can answer
    // it.
    if (!withOverlay) {
        return;
    }
    GameObject* overlay = UiFactory::CreateCanvas("Overlay", {540, 960}, 0.0f, 100);
    // As a child of the loader's object, the overlay survives or goes together with it; the reload
    // test counts one of each.
    overlay->transform()->SetParent(root->transform(), false);
    UiFactory::CreateImage(overlay->transform(), "Cover", {540, 960})
        ->gameObject()
        ->SetActive(false);
    Engine::UI::Image* bar = UiFactory::CreateImage(overlay->transform(), "Bar", {kBarWidth, 20});
    auto* animator = overlay->AddComponent<Engine::Animator>();
    animator->SetController(OverlayMachine());
    // A paused game has a time scale of 0. On scaled time the cover clip would then stand still,
    // its end event would not fire and a scene change asked for during a pause would hang.
    animator->SetUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
    auto* fx = overlay->AddComponent<LoadingTransitionFX>();
    fx->animator = Engine::Ref<Engine::Animator>(animator);
    fx->fillProgressImage = Engine::Ref<Engine::UI::Image>(bar);
}

// Two bubbles made ahead.
std::shared_ptr<const PoolAsset> BubblePool() {
    auto bubble = std::make_shared<Engine::Prefab>();
    bubble->name = "Bubble";
    // The instances have no visible parts, because the tests only count how many of them are
    // active.
    bubble->build = [](GameObject& root) { root.AddComponent<BasePooling>(); };
    auto asset = std::make_shared<PoolAsset>();
    asset->poolAsset.push_back({"Bubble", ePrefabPool::Bubble, {bubble}, 2});
    return asset;
}

// Counts the pool's entries whose object is alive and active, which means handed out: three
// fetched bubbles give 3, and returned ones drop out. An empty reference counts as 0. A
// PoolingManager must exist, so callers check for it or load a scene that has one.
int ActivePooled() {
    int active = 0;
    for (const auto& ref : PoolingManager::Instance()->ListObj[ePrefabPool::Bubble]) {
        active += ref && ref->gameObject()->activeSelf() ? 1 : 0;
    }
    return active;
}

// The constructor registers the scene builders once per process, while each test has its own
// world. The builders therefore must not hold on to anything that belongs to a world.
struct Registered {
    Registered() {
        for (const char* name : {"GamePlay", "Arcade"}) {
            // Capturing the bare pointer is enough, since it points to a string literal that lives
            // as long as the program.
            SceneManager::Register(name, [name] {
                // Created first on purpose: the reload test takes the scene's first root object as
                // its marker.
                GameObject::Create(std::string("Marker ") + name);
                GameObject::Create("TimeManager")->AddComponent<TimeManager>();
                auto* pools = GameObject::Create("PoolingManager")->AddComponent<PoolingManager>();
                pools->Serializers = BubblePool();
                // Each load of these scenes brings another loader and overlay. The copies have to
                // give way to the persistent pair, which the reload test counts.
                BuildLoader(true);
            });
        }
        SceneManager::Register("Bare", [] { BuildLoader(false); });
        SceneManager::Register("SPL", [] {
            GameObject* canvas = UiFactory::CreateCanvas("Canvas");
            Engine::UI::Image* bar = UiFactory::CreateImage(canvas->transform(), "Bar", {400, 20});
            bar->SetType(Engine::UI::ImageType::Filled);
            bar->SetFillMethod(Engine::UI::FillMethod::Horizontal);
            // Starts empty, so that the fill amount read later is what the splash screen put
            // there.
            bar->SetFillAmount(0.0f);
            auto* splash = GameObject::Create("Splash")->AddComponent<SplashSceneManager>();
            splash->LoadingBar = Engine::Ref<Engine::UI::Image>(bar);
        });
    }
};

// Gives each test a fresh world and a record of the scenes that were unloaded from it.
class SceneFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A function-local static, so the first test registers the scenes and later ones find them
        // in place.
        static Registered registered;
        // What the scene being replaced looks like when it goes.
        world.world().sceneUnloading.Add([this](Engine::Scene& scene) {
            // Scenes without a PoolingManager, such as Bare and SPL, leave no record. The guard is
            // needed because both reads below go through instances that those scenes do not have.
            if (PoolingManager::IsInstanceValid()) {
                unloaded.push_back({scene.name(), ActivePooled()});
                barWhenLoading = LoadingTransitionFX::Instance()->fillWidth();
            }
        });
    }
    // The splash test installs a hook that refers to one of its local variables. Left in place,
    // the hook would point to a dead variable in the next test.
    void TearDown() override { CanvasServiceHooks::Reset(); }

    std::string Active() const { return SceneManager::GetActiveScene().name(); }
    // Needs a LoadingTransitionFX instance, so it is of no use in the Bare scene.
    Engine::AnimatorStateInfo Overlay() const {
        return LoadingTransitionFX::Instance()->animator->GetCurrentStateInfo();
    }

    Engine::Testing::TestWorld world;
    struct Unloaded {
        std::string scene;
        int activePooled;
        // Lets whole lists of records be compared in one expectation.
        bool operator==(const Unloaded&) const = default;
    };
    std::vector<Unloaded> unloaded;
    // A fill width cannot be negative, so -1 means that no unload has been recorded yet.
    float barWhenLoading = -1.0f;
};

TEST_F(SceneFlowTest, ReloadingGamePlayCoversPlainlyThenLoadsThenUncovers) {
    world.world().LoadScene("GamePlay");
    world.Step();
    // The reference turns false once the object is destroyed. That tells a new GamePlay from the
    // old one, although both have the same name.
    Engine::Ref<GameObject> marker(world.world().activeScene().GetRootGameObjects().front());
    PoolingManager::Instance()->GetObject(ePrefabPool::Bubble);
    PoolingManager::Instance()->GetObject(ePrefabPool::Bubble);
    PoolingManager::Instance()->GetObject(ePrefabPool::Bubble);  // a third one grows the pool
    ASSERT_EQ(ActivePooled(), 3);
    SceneLoadManager::Instance()->LoadAsyncScene("GamePlay", true);
    EXPECT_TRUE(SceneLoadManager::Instance()->isLoading);
    // GamePlay asked for from GamePlay gives type 3, where the load waits for the cover clip. From
    // Arcade the same target gives type 2, where it waits for the bar.
    EXPECT_EQ(LoadingTransitionFX::Instance()->transitionType, Type::Type3);
    world.Step();
    EXPECT_TRUE(Overlay().IsName("LoadingTransitionInType3"));

    // Nothing happens to the scene until the cover clip has ended.
    world.RunFor(kCoverSeconds - 0.1);
    EXPECT_EQ(ActivePooled(), 3);
    EXPECT_TRUE(marker);

    // The limit of 120 steps is two seconds, twice the length of the cover clip.
    ASSERT_TRUE(world.StepUntil([&] { return !SceneLoadManager::Instance()->isLoading; }, 120));
    EXPECT_FALSE(marker);  // a new GamePlay
    // Every pooled object was back in its pool when the old scene went.
    EXPECT_EQ(unloaded, (std::vector<Unloaded>{{"GamePlay", 0}}));
    // The persistent loader and overlay are the ones that asked; the new scene's copies went.
    EXPECT_EQ(Engine::FindObjectsOfType<SceneLoadManager>().size(), 1u);
    EXPECT_EQ(Engine::FindObjectsOfType<LoadingTransitionFX>().size(), 1u);

    // Uncovered after half a second of real time.
    world.RunFor(0.4);
    // Times count from the end of the load. At 0.4 s the cover still holds, at 0.6 s the out clip
    // that began at 0.5 s is running, and at 1.0 s it has been over since about 0.8 s.
    EXPECT_TRUE(Overlay().IsName("LoadingTransitionInType3"));
    world.RunFor(0.2);
    EXPECT_TRUE(Overlay().IsName("LoadingTransitionOutType3"));
    world.RunFor(0.4);
    EXPECT_TRUE(Overlay().IsName("LoadingTransitionIdle"));
}

TEST_F(SceneFlowTest, FromAnyOtherSceneTheBarFillsAndTheLoadStartsWhenItIsFull) {
    world.world().LoadScene("Arcade");
    world.Step();
    SceneLoadManager::Instance()->LoadSceneGamePlay(true);
    EXPECT_EQ(LoadingTransitionFX::Instance()->transitionType, Type::Type2);
    EXPECT_FLOAT_EQ(LoadingTransitionFX::Instance()->fillWidth(), 0.0f);
    world.RunFor(0.1);
    // After 0.1 s the bar should be near 200 of its 400 units, so both limits leave room for a
    // frame more or less.
    EXPECT_GT(LoadingTransitionFX::Instance()->fillWidth(), 0.0f);
    EXPECT_LT(LoadingTransitionFX::Instance()->fillWidth(), kBarWidth);

    // 400 units at 2000 per second: full after 0.2 s, long before the cover clip ends.
    ASSERT_TRUE(world.StepUntil([&] { return !unloaded.empty(); }, 30));
    // This shows what started the load: the cover clip's event could not have come before one
    // second.
    EXPECT_LT(world.world().time().unscaledTime, kCoverSeconds);
    // Equality also shows that the fill stops at the bar's width and does not overshoot on its
    // last frame.
    EXPECT_FLOAT_EQ(barWhenLoading, kBarWidth);
    EXPECT_EQ(unloaded, (std::vector<Unloaded>{{"Arcade", 0}}));
    EXPECT_EQ(Active(), "GamePlay");
    world.RunFor(0.6);
    // The 0.6 s falls between the start of uncovering at 0.5 s and its end at 0.8 s. By then the
    // bar has been emptied for the next transition.
    EXPECT_TRUE(Overlay().IsName("LoadingTransitionOutType2"));
    EXPECT_FLOAT_EQ(LoadingTransitionFX::Instance()->fillWidth(), 0.0f);
}

TEST_F(SceneFlowTest, ASceneChangeDuringSlowMotionOrPauseStartsAtNormalSpeed) {
    for (bool pause : {true, false}) {
        SCOPED_TRACE(pause ? "paused" : "slow motion");
        world.world().LoadScene("GamePlay");
        world.Step();
        // Read before the speed changes, because slow motion shrinks the physics step along with
        // the time scale.
        const float physicsStep = Engine::Time::fixedDeltaTime();
        if (pause) {
            TimeManager::Instance()->SetPause(true);
        } else {
            TimeManager::Instance()->DoSlomotion(0.2f);
        }
        SceneLoadManager::Instance()->LoadAsyncScene("Arcade", true);
        // Slow motion regains 0.5 of scale per real second. Even after a full one-second cover it
        // is only near 0.7, so the 1.0 expected below has to come from the scene change and not
        // from the easing.
        ASSERT_TRUE(world.StepUntil([&] { return Active() == "Arcade"; }, 200));
        EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
        EXPECT_FLOAT_EQ(Engine::Time::fixedDeltaTime(), physicsStep);
        // The flag is static and would outlive the old scene's TimeManager if nothing reset it.
        EXPECT_FALSE(TimeManager::isPause);
        // Covers the 0.5 s hold and the 0.3 s out clip.
        world.RunFor(1.0);  // uncovered before the next round
    }
}

TEST_F(SceneFlowTest, WithoutAnOverlayNothingIsLoadedAndTheRequestStaysOpen) {
    world.world().LoadScene("Bare");
    world.Step();
    SceneLoadManager::Instance()->LoadAsyncScene("GamePlay", true);
    // Two seconds, well past the point where either kind of transition would have started the
    // load. The request is accepted, but with no overlay to report back it is neither carried out
    // nor closed.
    world.Step(120);
    EXPECT_EQ(Active(), "Bare");
    EXPECT_TRUE(SceneLoadManager::Instance()->isLoading);
    EXPECT_TRUE(unloaded.empty());
}

TEST_F(SceneFlowTest, LevelScenesAreNamedByTheirNumber) {
    world.world().LoadScene("GamePlay");
    world.Step();
    SceneLoadManager::Instance()->LoadSceneLevel(3, true);
    // Just past the cover clip's event, when the load is tried.
    world.RunFor(kCoverSeconds + 0.1);
    EXPECT_TRUE(world.log().Contains(Engine::LogLevel::Info, "Scene Level_3 is loading..."));
    // No such scene: the error is the engine's, and the cover goes away again.
    EXPECT_TRUE(world.log().Contains(Engine::LogLevel::Error, "Level_3"));
    world.RunFor(1.0);
    EXPECT_EQ(Active(), "GamePlay");
    EXPECT_TRUE(Overlay().IsName("LoadingTransitionIdle"));
    // A failed load must also close the request.
    EXPECT_FALSE(SceneLoadManager::Instance()->isLoading);
}

TEST_F(SceneFlowTest, TheLoaderShowsItsProgressAndActivatesAtNinetyPercent) {
    SceneManager::Register("LoaderScene", [] {
        GameObject* canvas = UiFactory::CreateCanvas("Canvas");
        Engine::UI::UiStyle style;
        auto* text = UiFactory::CreateText(canvas->transform(), "Percent", "", {200, 50}, style);
        auto* bar = UiFactory::CreateImage(canvas->transform(), "Bar", {400, 20});
        bar->SetType(Engine::UI::ImageType::Filled);
        auto* loader = GameObject::Create("Loader")->AddComponent<Loader>();
        loader->sceneName = "Arcade";
        loader->percentText = Engine::Ref<Engine::UI::Text>(text);
        loader->loadingBar = Engine::Ref<Engine::UI::Image>(bar);
    });
    // Has to be set before the load starts. The 90 % that comes before activation is spread over
    // these frames, 22.5 % each.
    world.world().SetSceneLoadFrames(4);
    world.world().LoadScene("LoaderScene");
    auto* loader = Engine::FindObjectOfType<Loader>();
    // Kept apart from the loader, which goes away with its scene. The reference then reads as
    // false, which the check in the loop relies on.
    Engine::Ref<Engine::UI::Text> text(loader->percentText);
    std::vector<std::string> shown;
    ASSERT_TRUE(world.StepUntil(
        [&] {
            // Only changes are noted, so frames that repeat a text do not lengthen the list.
            if (text && (shown.empty() || shown.back() != text->text())) {
                shown.push_back(text->text());
            }
            return Active() == "Arcade";
        },
        30));
    // Four load frames of 22.5 % each; at 90 % activation is allowed and the scene takes over at
    // the end of that frame.
    EXPECT_EQ(shown, (std::vector<std::string>{"", "0%", "22%", "45%", "67%"}));
}

TEST_F(SceneFlowTest, SplashBarShowsNinetyPercentAfterOneSecondThenGamePlayTakesOver) {
    int launchClosed = 0;
    // Counts calls, so that a second closing would show as well as a missing one.
    CanvasServiceHooks::closeAppOpenLaunchWindow = [&] { ++launchClosed; };
    world.world().LoadScene("SPL");
    auto* splash = SplashSceneManager::Instance();
    Engine::Ref<Engine::UI::Image> bar(splash->LoadingBar);

    world.Step(3);  // 0.05 s
    EXPECT_EQ(launchClosed, 0);
    world.Step(5);  // 0.13 s
    EXPECT_EQ(launchClosed, 1);
    EXPECT_TRUE(SplashSceneManager::trackingPermissionChecked);

    world.Step(52);  // 1 s
    EXPECT_EQ(Active(), "SPL");
    // At 0.9 per second one frame moves the bar by 0.015, so the tolerance allows for one frame.
    EXPECT_NEAR(bar->fillAmount(), 0.9f, 0.016f);
    // Loaded but not done: the scene is ready and its activation is still being held back.
    EXPECT_GE(splash->asyncOperation->progress(), 0.9f);
    EXPECT_FALSE(splash->asyncOperation->isDone());

    ASSERT_TRUE(world.StepUntil([&] { return Active() == "GamePlay"; }, 10));
    EXPECT_EQ(launchClosed, 1);
}

}  // namespace
