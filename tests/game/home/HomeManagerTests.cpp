/*
 * Drives HomeManager in a test world and checks which screens it opens, where it puts the camera
 * rig, gun and table, and when its popups come due. The fixture creates the player data and a
 * recording analytics sink; a test then builds a screen registry, makes a HomeManager and, in most
 * cases, steps the world so that the scene start runs. Recorders take the place of real screens,
 * so openings are checked by counting stored argument lists. HomeManager keeps part of its state
 * in static flags, which the fixture clears before and after each test.
 */
#include "game/home/HomeManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Cloud/CloudApp.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Transform.h"
#include "engine/Render/Camera.h"
#include "engine/Testing/TestWorld.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasScaler.h"
#include "engine/UI/RectTransform.h"
#include "game/Canvas/CanvasManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/analytics/AnalyticsTestSupport.h"
#include "game/analytics/TrackingManager.h"
#include "game/core/DateTime.h"
#include "game/home/DecorController.h"
#include "game/home/HomeTestSupport.h"

namespace {

using Engine::GameObject;
using Engine::Transform;
using Halvek::UIManager::BaseUI;
using Halvek::UIManager::CanvasManager;
using Halvek::UIManager::UIArgs;

// Keeps a copy of the arguments of each Init call, so a test can check both how often a screen was
// opened and with what.
class RecordingScreen : public BaseUI {
public:
    std::vector<UIArgs> opened;
    void Init(const UIArgs& args) override { opened.push_back(args); }
};

// Compares by the distance between the two points, not per component. Angles and half-finished
// animations pass a wider tolerance than the default, because they carry more rounding.
void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance = 1e-4f) {
    EXPECT_LT(glm::length(a - b), tolerance) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                             << b.x << ", " << b.y << ", " << b.z << ")";
}

// The pose has no parent and one scale for all three axes. Tests compare its local values directly
// with those of the rig or the gun.
Transform* Pose(const char* name, glm::vec3 position, glm::vec3 euler, float scale = 1.0f) {
    Transform* pose = GameObject::Create(name)->transform();
    pose->SetLocalPosition(position);
    pose->SetLocalEulerAngles(euler);
    pose->SetLocalScale(glm::vec3(scale));
    return pose;
}

// The home side of the scene: the player data, the tracking (recorded), a registry whose screens
// record their openings, and the rig, table and gun with their poses.
class HomeManagerTest : public ::testing::Test {
protected:
    // Runs after the member initializers below, so the world, the sink and the posed objects
    // already exist here.
    HomeManagerTest() {
        ResetFlags();
        Engine::Cloud::CloudApp::SetDependencyStatusForTests(
            Engine::Cloud::DependencyStatus::Available);
        data = GameObject::Create("GameData")->AddComponent<GameData>();
        tracking = GameObject::Create("TrackingManager")
                       ->AddComponent<Halvek::Analytics::TrackingManager>();
        test.Step();  // the tracking starts its sinks
        // Assigning the whole list drops the sinks started in the step above, which leaves the
        // recorder as the only entry.
        tracking->Analytics = {sink};
    }
    // The dependency status is a static override like the flags, so it has to be taken back or it
    // would carry over into later tests.
    ~HomeManagerTest() override {
        ResetFlags();
        Engine::Cloud::CloudApp::SetDependencyStatusForTests(std::nullopt);
    }

    // These flags outlive a HomeManager and a test world. The screen warnings are reset with them
    // because a missing screen warns only once: without the reset, a warning used up by one test
    // would be absent from the count of the next.
    static void ResetFlags() {
        HomeManager::ResetScreenWarnings();
        HomeManager::startGame = false;
        HomeManager::openGame = false;
        HomeManager::isShowCollection = false;
    }

    // The registry, with or without a home menu (the home menu is not built in the game yet).
    void BuildRegistry(bool withHomeMenu) {
        // Must run before Opened, which reads the registry pointer set at the end of this method.
        auto assets = std::make_shared<Halvek::UIManager::CanvasPrefAssets>();
        std::vector<eUIName> names = {eUIName::GameplayMenu, eUIName::DailyRewardPopup,
                                      eUIName::CollectionPopup};
        if (withHomeMenu) {
            names.push_back(eUIName::HomeMenu);
        }
        for (eUIName name : names) {
            auto prefab = std::make_shared<Engine::Prefab>();
            prefab->name = ToString(name);
            prefab->makeTransform = [] { return std::make_unique<Engine::UI::RectTransform>(); };
            // The recorder is added on the root of each instance, which is how the dynamic_cast in
            // Opened finds it.
            prefab->build = [](GameObject& root) { root.AddComponent<RecordingScreen>(); };
            assets->uiAsset.push_back({ToString(name), name, eUIType::Menu, prefab});
        }
        // The scope stays open until the method returns, so it also covers the assignment of the
        // assets in the last line.
        Engine::World::BuildScope scope(test.world());  // the assets are set before it wakes
        GameObject* canvas = GameObject::Create<Engine::UI::RectTransform>("Canvas");
        canvas->AddComponent<Engine::UI::Canvas>();
        canvas->AddComponent<Engine::UI::CanvasScaler>();
        registry = canvas->AddComponent<CanvasManager>();
        registry->Serializers = assets;
    }

    // Fills in the references and views after AddComponent, and the caller steps the world
    // afterwards, so the scene start sees them set. The two fields of view differ by 10 degrees,
    // which gives the animation test a clear midpoint of 45.
    HomeManager* MakeHome() {
        auto* home = GameObject::Create("HomeManager")->AddComponent<HomeManager>();
        home->camControl = rig;
        home->mainCam = camera;
        home->table = table;
        home->gun = gun;
        home->camGameplayPos = gameplayPose;
        home->camSmashEggPos = smashPose;
        home->gunHomePos = gunHome;
        home->gunGameplayPos = gunGameplay;
        home->homeFOV = 50.0f;
        home->gameplayFOV = 40.0f;
        return home;
    }

    // Every opening of that screen.
    std::vector<UIArgs> Opened(eUIName name) {
        // Adds up over the listed instances, so the count is the same whether a reopening reuses
        // an instance or lists another one. The result is grouped by instance, not by time.
        std::vector<UIArgs> all;
        for (const auto& instance : registry->ListUI[name]) {
            // The cast gives null for an empty reference as well as for another screen type, and
            // both are skipped.
            if (auto* screen = dynamic_cast<RecordingScreen*>(instance.Get())) {
                all.insert(all.end(), screen->opened.begin(), screen->opened.end());
            }
        }
        return all;
    }

    int AppOpens() const {
        int count = 0;
        for (const auto& event : sink->received) {
            // The comparison adds 1 for a match and 0 otherwise.
            count += event.name == "app_open";
        }
        return count;
    }

    // Declared first: the members below create objects in their initializers and need the world to
    // exist, and members are destroyed in reverse order, so the world goes last.
    Engine::Testing::TestWorld test;
    GameData* data = nullptr;
    Halvek::Analytics::TrackingManager* tracking = nullptr;
    std::shared_ptr<AnalyticsTest::RecordingSink> sink =
        std::make_shared<AnalyticsTest::RecordingSink>("main");
    // Stays null until BuildRegistry runs. A test that uses HomeTest::Registry instead must not
    // call the fixture's Opened.
    CanvasManager* registry = nullptr;
    Transform* rig = GameObject::Create("CameraRig")->transform();
    Engine::Camera* camera = GameObject::Create("Main Camera", rig)->AddComponent<Engine::Camera>();
    Transform* table = GameObject::Create("Table")->transform();
    Transform* gun = GameObject::Create("Gun", rig)->transform();
    Transform* gameplayPose = Pose("CamGameplayPos", {0, 3, -8}, {15, 0, 0});
    Transform* smashPose = Pose("CamSmashEggPos", {0, 2, -5}, {10, 20, 0});
    // The gun is a child of the rig while its poses have no parent, so these numbers are offsets
    // from the rig once they are applied as local values.
    Transform* gunHome = Pose("GunHomePos", {0.3f, -1.5f, 1.4f}, {30, 0, 0}, 0.8f);
    Transform* gunGameplay = Pose("GunGameplayPos", {0.3f, -0.4f, 1.4f}, {0, 0, 0});
};

TEST_F(HomeManagerTest, ANewPlayerGoesStraightIntoTheLevelAndTheRunSendsAppOpenOnce) {
    BuildRegistry(true);
    HomeManager* home = MakeHome();
    test.Step();
    // The flag reads true once the first start has happened, so the tests of a returning player
    // set it to true beforehand.
    EXPECT_TRUE(data->FirstPlay());
    EXPECT_EQ(data->FirstDay(), Halvek::DateTime::Now().DayOfYear());
    EXPECT_TRUE(HomeManager::startGame);
    EXPECT_EQ(Opened(eUIName::GameplayMenu).size(), 1u);
    EXPECT_TRUE(Opened(eUIName::HomeMenu).empty());
    // Fatal on purpose: back() on an empty list would be undefined. The lines below also count on
    // app_open being the last event received.
    ASSERT_EQ(AppOpens(), 1);
    const AnalyticsTest::Received& open = sink->received.back();
    ASSERT_EQ(open.parameters.size(), 1u);
    EXPECT_EQ(open.parameters[0].first, "open_hour");
    EXPECT_EQ(open.parameters[0].second.Text(), std::to_string(Halvek::DateTime::Now().Hour()));

    // The scene opens again later in the same run: the level again, no second "app_open".
    Engine::Destroy(home->gameObject());
    test.Step();
    MakeHome();
    test.Step();
    // FirstPlay is true by now, as for a returning player, but startGame is still set too, since
    // it is static and the fixture clears it only between tests.
    EXPECT_EQ(Opened(eUIName::GameplayMenu).size(), 2u);
    EXPECT_EQ(AppOpens(), 1);
}

TEST_F(HomeManagerTest, AReturningPlayerGetsTheHomeMenu) {
    data->SetFirstPlay(true);
    BuildRegistry(true);
    MakeHome();
    test.Step();
    const auto home = Opened(eUIName::HomeMenu);
    // The size checks are fatal because the lines after them index into the lists; any_cast would
    // throw if the argument were not a bool.
    ASSERT_EQ(home.size(), 1u);
    ASSERT_EQ(home[0].size(), 1u);
    EXPECT_TRUE(std::any_cast<bool>(home[0][0])) << "with its open animation";
    EXPECT_TRUE(Opened(eUIName::GameplayMenu).empty());
    EXPECT_FALSE(HomeManager::startGame);
}

TEST_F(HomeManagerTest, WithoutAHomeMenuTheLevelOpensInstead) {
    data->SetFirstPlay(true);
    BuildRegistry(false);
    MakeHome();
    test.Step();
    EXPECT_EQ(Opened(eUIName::GameplayMenu).size(), 1u);
}

// The rows pin three conditions that must hold together: at least one level unlocked, the last
// claim not made today, and fewer than seven daily rewards taken. With a level unlocked and an
// older claim, day 6 still opens the popup and day 7 does not.
TEST_F(HomeManagerTest, TheDailyRewardOpensByItselfOnlyWhenDue) {
    const int today = Halvek::DateTime::Now().DayOfYear();
    // Picks a valid day of the year other than today: on day 120 it is 119, and on day 1 it is 2,
    // because 0 is not a day of the year.
    const int otherDay = today == 1 ? 2 : today - 1;
    const struct {
        int levelUnlocked;
        int dayClaimed;
        int dailyDay;
        bool opens;
    } cases[] = {{0, otherDay, 0, false}, {1, otherDay, 0, true},  {1, today, 0, false},
                 {1, otherDay, 6, true},  {1, otherDay, 7, false}, {5, otherDay, 3, true}};
    data->SetFirstPlay(true);
    BuildRegistry(true);
    HomeManager* home = MakeHome();
    test.Step();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levelUnlocked);
        SCOPED_TRACE(c.dailyDay);
        data->SetLevelUnlocked(c.levelUnlocked);
        data->SetDayClamReward(c.dayClaimed);
        data->SetDayDailyReward(c.dailyDay);
        // Earlier rows leave their openings in the record, so each row compares with the count
        // just before its own check.
        const std::size_t before = Opened(eUIName::DailyRewardPopup).size();
        home->CheckShowPopup();
        EXPECT_EQ(Opened(eUIName::DailyRewardPopup).size(), before + (c.opens ? 1 : 0));
        EXPECT_FALSE(home->isShowDaily) << "cleared once shown, or never due";
    }
}

TEST_F(HomeManagerTest, TheCollectionAfterAWonLevelComesBeforeTheDailyReward) {
    data->SetFirstPlay(true);
    BuildRegistry(true);
    HomeManager* home = MakeHome();
    test.Step();
    EXPECT_EQ(registry->IsShowing(eUIName::HomeMenu), true);
    data->SetLevelUnlocked(1);
    // No day of the year is 0, so this claim can't be today's and the reward is due together with
    // the collection.
    data->SetDayClamReward(0);
    HomeManager::isShowCollection = true;
    home->CheckShowPopup();
    const auto collection = Opened(eUIName::CollectionPopup);
    ASSERT_EQ(collection.size(), 1u);
    EXPECT_TRUE(std::any_cast<bool>(collection[0].at(0))) << "after a won level";
    EXPECT_FALSE(HomeManager::isShowCollection);
    EXPECT_FALSE(registry->IsShowing(eUIName::HomeMenu));
    // One check shows one popup: the reward is due as well but has to wait until the collection is
    // done.
    EXPECT_TRUE(Opened(eUIName::DailyRewardPopup).empty());
    // The collection closes and runs the check again: now the daily reward.
    home->CheckShowOnlyPopup();
    EXPECT_EQ(Opened(eUIName::DailyRewardPopup).size(), 1u);
}

TEST_F(HomeManagerTest, TheHomeViewTakesTheFittedLevelPoseAtOnce) {
    BuildRegistry(true);
    HomeManager* home = MakeHome();
    int fitted = 0;
    // The callback changes the pose and the field of view during CamSetup. The rig ending at the
    // changed position and the camera at 44 instead of 50 prove that it runs before either value
    // is read.
    home->fitGameplayView = [&](HomeManager& manager) {
        ++fitted;
        manager.camGameplayPos->SetLocalPosition({0, 4, -10});
        manager.homeFOV = 44.0f;
    };
    // Switched off first, so the later check shows that the home view turns the gun on again.
    gun->gameObject()->SetActive(false);
    home->CamSetup(CamPosType::Home);
    // The world is not stepped in this test, so the single call comes from CamSetup and not from
    // the scene start.
    EXPECT_EQ(fitted, 1);
    ExpectNear(rig->localPosition(), {0, 4, -10});
    ExpectNear(rig->localEulerAngles(), {15, 0, 0}, 1e-3f);
    ExpectNear(gun->localPosition(), gunHome->localPosition());
    ExpectNear(gun->localScale(), glm::vec3(0.8f));
    EXPECT_TRUE(gun->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(camera->fieldOfView, 44.0f);

    // The rooms are not built: their views say so and move nothing.
    home->CamSetup(CamPosType::Auction);
    EXPECT_EQ(test.log().Count(Engine::LogLevel::Warning), 1);
    ExpectNear(rig->localPosition(), {0, 4, -10});
}

TEST_F(HomeManagerTest, TheLevelAndSmashingViewsAnimateLinearlyInGameTime) {
    BuildRegistry(true);
    HomeManager* home = MakeHome();
    test.RunFor(1.0, 0.05);  // the scene start and its animations are over
    const std::size_t levelScreens = Opened(eUIName::GameplayMenu).size();
    // Gives the table a known start, so that halfway to 3 is exactly 2.
    table->SetLocalScale(glm::vec3(1.0f));
    home->CamSetup(CamPosType::Home);
    home->GameplaySetup(false);
    // Half of the half-second animation: the field of view is halfway from 50 to 40 and the gun's
    // height halfway from -1.5 to -0.4, at -0.95.
    test.RunFor(0.25, 0.05);
    ExpectNear(gun->localPosition(),
               glm::mix(gunHome->localPosition(), gunGameplay->localPosition(), 0.5f), 1e-3f);
    EXPECT_NEAR(camera->fieldOfView, 45.0f, 0.01f);
    EXPECT_NEAR(table->localScale().x, 2.0f, 0.01f) << "halfway from 1 to 3";
    // Brings the total to 0.55 s, just past the end, so the final values can be compared without a
    // tolerance of their own.
    test.RunFor(0.3, 0.05);
    ExpectNear(gun->localPosition(), gunGameplay->localPosition());
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
    EXPECT_FLOAT_EQ(table->localScale().x, 3.0f);
    EXPECT_EQ(Opened(eUIName::GameplayMenu).size(), levelScreens) << "not asked to open it";

    // To the smashing pose: half a second's wait, then one second.
    home->SmashEggSetup(true);
    test.RunFor(0.45, 0.05);
    ExpectNear(rig->localPosition(), gameplayPose->localPosition());
    // 1.0 s in total, of which 0.5 s was the wait, so the move is half done: from (0, 3, -8) to
    // (0, 2, -5) the rig is at (0, 2.5, -6.5).
    test.RunFor(0.55, 0.05);
    ExpectNear(rig->localPosition(),
               glm::mix(gameplayPose->localPosition(), smashPose->localPosition(), 0.5f), 1e-3f);
    test.RunFor(0.55, 0.05);
    ExpectNear(rig->localPosition(), smashPose->localPosition());
    ExpectNear(rig->localEulerAngles(), {10, 20, 0}, 1e-2f);
    // And back, at once.
    home->SmashEggSetup(false);
    // Long enough for the one-second move only if there is no wait first; with the wait the rig
    // would be about halfway.
    test.RunFor(1.05, 0.05);
    ExpectNear(rig->localPosition(), gameplayPose->localPosition());
}

}  // namespace

namespace {

TEST_F(HomeManagerTest, TheRoomViewsFollowTheThemeAndSetTheRoomOpeningInTheDecorView) {
    data->SetFirstPlay(true);
    BuildRegistry(true);
    HomeManager* home = MakeHome();
    DecorController* rooms[2] = {GameObject::Create("NoelRoom")->AddComponent<DecorController>(),
                                 GameObject::Create("ModernRoom")->AddComponent<DecorController>()};
    home->noelRoom = rooms[0];
    home->decor2Room = rooms[1];
    home->camCollectionPos = Pose("CamCollectionPos", {-80, 3, -6}, {0, 0, 0});
    home->camDecorPos = Pose("CamDecorPos", {-80, 7, -12}, {20, 0, 0});
    home->camCollection2Pos = Pose("CamCollection2Pos", {80, 3, -6}, {0, 0, 0});
    home->camDecor2Pos = Pose("CamDecor2Pos", {80, 7, -12}, {20, 0, 0});
    home->collectionFOV = 45.0f;
    home->decorFOV = 70.0f;
    test.Step();
    for (int theme : {1, 2, 3}) {
        SCOPED_TRACE(theme);
        data->SetCurrentTheme(theme);
        // Theme 1 uses the first room and themes 2 and 3 share the second, along with its camera
        // poses.
        DecorController* room = rooms[theme == 1 ? 0 : 1];
        home->CamSetup(CamPosType::Collection);
        ExpectNear(rig->localPosition(), home->GetCamCollectionPos()->localPosition());
        EXPECT_EQ(home->GetCamCollectionPos(),
                  theme == 1 ? home->camCollectionPos.Get() : home->camCollection2Pos.Get());
        EXPECT_FLOAT_EQ(camera->fieldOfView, 45.0f);
        EXPECT_TRUE(room->gameObject()->activeSelf());
        EXPECT_FALSE(room->IsOpening());
        EXPECT_FALSE(gun->gameObject()->activeSelf());

        home->CamSetup(CamPosType::Decor);
        ExpectNear(rig->localPosition(), home->GetCamDecorPos()->localPosition());
        EXPECT_FLOAT_EQ(camera->fieldOfView, 70.0f);
        EXPECT_TRUE(room->IsOpening());

        // Animated back to the cabinets: the room stops opening at once, the callback runs when
        // the camera is there.
        bool arrived = false;
        // The callback writes to a local of this round, so it has to run before the round ends.
        // The two runs place the arrival between 0.4 and 0.6 s.
        home->CamCollectionSetup(false, [&arrived] { arrived = true; });
        EXPECT_FALSE(room->IsOpening());
        test.RunFor(0.4);
        EXPECT_FALSE(arrived);
        test.RunFor(0.2);
        EXPECT_TRUE(arrived);
        ExpectNear(rig->localPosition(), home->GetCamCollectionPos()->localPosition(), 1e-3f);

        // Hides both rooms and brings the gun back, so the next theme starts from the same state.
        home->CamSetup(CamPosType::Home);
        EXPECT_FALSE(rooms[0]->gameObject()->activeSelf());
        EXPECT_FALSE(rooms[1]->gameObject()->activeSelf());
        EXPECT_TRUE(gun->gameObject()->activeSelf());
    }
}

}  // namespace

namespace {

TEST_F(HomeManagerTest, PopupsDueWithoutTheirScreensWarnOnceAndTheHomeMenuStays) {
    data->SetFirstPlay(true);
    data->SetLevelUnlocked(1);
    data->SetDayClamReward(0);
    HomeTest::Registry screens(test, {eUIName::GameplayMenu, eUIName::HomeMenu});
    HomeManager* home = MakeHome();
    test.Step();
    ASSERT_TRUE(screens.manager->IsShowing(eUIName::HomeMenu));
    // Both popups are due in both rounds, yet the total stays at two warnings. The collection flag
    // is cleared even though nothing could be shown, so it is set again for each round.
    for (int round = 0; round < 2; ++round) {
        HomeManager::isShowCollection = true;
        home->CheckShowPopup();
    }
    EXPECT_TRUE(screens.manager->IsShowing(eUIName::HomeMenu));
    EXPECT_FALSE(HomeManager::isShowCollection);
    EXPECT_EQ(test.log().Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(test.log().Count(Engine::LogLevel::Warning), 2) << "one per missing screen";
}

}  // namespace
