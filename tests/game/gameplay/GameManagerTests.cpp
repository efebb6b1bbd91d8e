/*
 * Drives GameManager through whole levels in a scene built in code, and checks what each step
 * leaves in the saved player data, the popups and the tracking log. One fixture wires the manager
 * to turntables, pools, a screen registry and the ads services before the scene runs. A test picks
 * the saved level and starts the scene, then calls the manager's methods directly and advances
 * simulated time to reach the delayed steps. The run statics outlive a test, so they are reset at
 * both ends of the fixture. Delays are checked from both sides, once just before they expire and
 * once just after.
 */
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayLevelFixture.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Transform.h"
#include "engine/Fracture/FractureBody.h"
#include "engine/Fracture/ShellBuilder.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Render/MeshFilter.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasScaler.h"
#include "engine/UI/RectTransform.h"
#include "game/Canvas/CanvasManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/Pooling/BasePooling.h"
#include "game/Pooling/PoolingManager.h"
#include "game/ads/AdsTestSupport.h"
#include "game/config/GameConfig.h"
#include "game/core/EventDispatcher.h"
#include "game/gameplay/Cleaner.h"
#include "game/gameplay/PlayerMovement.h"
#include "game/gameplay/Smashing.h"
#include "game/home/SetItemColor.h"

namespace {

using Engine::GameObject;
using Engine::Transform;
using Halvek::ObjectPool::ePrefabPool;
using Halvek::UIManager::BaseUI;
using Halvek::UIManager::CanvasManager;
using Halvek::UIManager::UIArgs;

// The levels of the fixture's catalogue with something special; every other one is plain.
constexpr int kFoamLevel = GameplayTest::kFoam;
constexpr int kRockLevel = GameplayTest::kRock;
constexpr int kGiftLevel = GameplayTest::kGift;
constexpr int kBigLevel = GameplayTest::kBig;
constexpr int kGiftSkin = GameplayTest::kGiftSkin;
// Root scale of the item prefab. Because it differs from 1, the scale checks can tell that the
// manager read it from the prefab: 2.0 at rest and 2.0 * 1.3 = 2.6 close up.
constexpr float kItemScale = 2.0f;

// A popup that records what it was opened with (the star count for the victory popup).
class RecordingPopup : public BaseUI {
public:
    // One entry per Init call, oldest first, and nothing clears it. Tests that win several levels
    // therefore compare counts or look at the last entry.
    std::vector<UIArgs> opened;
    void Init(const UIArgs& args) override { opened.push_back(args); }
};

// Wraps a build function as a prefab without running it, so whatever the function captures must
// live as long as the prefab. With `ui` set the root gets a RectTransform; otherwise makeTransform
// keeps its default.
Engine::PrefabRef Prefab(std::string name, std::function<void(GameObject&)> build,
                         bool ui = false) {
    auto prefab = std::make_shared<Engine::Prefab>();
    prefab->name = std::move(name);
    prefab->build = std::move(build);
    if (ui) {
        prefab->makeTransform = [] { return std::make_unique<Engine::UI::RectTransform>(); };
    }
    return prefab;
}

// A level of the game with everything the level flow talks to: the player data, the catalogue,
// the tracking and ads services (recorded), the screen registry with recording popups, the pools
// (praise texts and a breakable rock) and the level set's anchors and turntables.
class GameManagerTest : public ::testing::Test {
protected:
    // `adsOnStars` goes into the remote configuration while `ads` is being constructed, so the
    // services hold it before the scene exists. The body then builds the objects the manager
    // points to, and the manager last.
    explicit GameManagerTest(bool adsOnStars = false)
        : ads(false, AdsTest::AdsFixture::DefaultApi(), RemoteGame(adsOnStars)) {
        // The statics belong to the process, so an earlier test may have left values in them.
        ResetRunStatics();
        // The complete list of guns, ids 0 to 3. The gift level test depends on it: owning these
        // four is what "every gun owned" means there.
        GameData::SetListTotalSkinSource([] { return GameData::IdList{0, 1, 2, 3}; });
        // The Create calls below name no world; the scope directs them to the one owned by `ads`
        // until the constructor returns.
        Engine::World::BuildScope scope(ads.test.world());
        GameObject::Create("GameConfig")->AddComponent<GameConfig>()->itemCollectionData =
            Catalogue();
        BuildRegistry();
        BuildPools();

        small = MakePodium("SmallPodium");
        big = MakePodium("BigPodium");
        eggHolder = GameObject::Create("EggHolder")->transform();
        // A child of the egg holder, so rock pieces placed here travel along when the holder moves
        // to the hammer.
        crackHolder = GameObject::Create("CrackHolder", eggHolder)->transform();
        defaultEggPos = GameObject::Create("DefaultEggPos")->transform();
        smashEggPos = GameObject::Create("SmashEggPos")->transform();
        // Sets the strike position about 2.24 units from the origin (the root of 1 + 4), so the
        // distance checks can tell a holder that has moved from one that has not.
        smashEggPos->SetPosition({0.0f, 1.0f, -2.0f});
        textVFXPos = GameObject::Create("TextVFXPos")->transform();
        hammer = GameObject::Create("Hammer");
        tut = GameObject::Create("Tut");
        confetti = GameObject::Create("Confetti")->AddComponent<Engine::ParticleSystem>();
        // The confetti must not start by itself; otherwise isPlaying() after GameOver would prove
        // nothing about the manager.
        confetti->main.playOnAwake = false;

        manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
        // These references are filled in by hand and have to be in place before Start() runs the
        // scene, because the first set-up already uses the turntables and holders.
        manager->bigPodium = big;
        manager->smallPodium = small;
        manager->eggHolder = eggHolder;
        manager->crackHolder = crackHolder;
        manager->defaultEggPos = defaultEggPos;
        manager->smashEggPos = smashEggPos;
        manager->textVFXPos = textVFXPos;
        manager->hammer = hammer;
        manager->tutContent = tut;
        manager->winConfetti = confetti;
        // No ad network: a simulated interstitial would freeze the game's clock (the
        // interstitial tests put the network back).
        ads.api()->adsManager = nullptr;
    }
    // This body runs before the members are destroyed, so the world inside `ads` still exists
    // while the skin source is emptied and the statics are reset.
    ~GameManagerTest() override {
        GameData::SetListTotalSkinSource({});
        ResetRunStatics();
    }

    // Static because the constructor calls it in its initialiser list, before the fixture is
    // complete. Settings other than the star ads keep their defaults.
    static Halvek::RemoteService::GameRemote RemoteGame(bool adsOnStars) {
        Halvek::RemoteService::GameRemote game;
        game.ShowAdsOnStarCollect = adsOnStars;
        return game;
    }

    // The shared catalogue with a threshold of 1 (the clean level stays the clean fraction, 0
    // here) and the item on every record.
    static std::shared_ptr<ItemCollectionData> Catalogue() {
        // A single prefab shared by the records. The callback below borrows this local by
        // reference, so it has to be run before Catalogue() returns.
        const Engine::PrefabRef item = Prefab("Item", [](GameObject& root) {
            root.transform()->SetLocalScale(glm::vec3(kItemScale));
        });
        return GameplayTest::Catalogue(
            1.0f, [&](int, ItemCollectionInfo& record) { record.itemWash = item; });
    }

    void BuildRegistry() {
        auto assets = std::make_shared<Halvek::UIManager::CanvasPrefAssets>();
        // The three popups a victory can lead to. They have to be registered for Opened() to find
        // anything, and a test can then also show that the wrong one stayed closed.
        for (eUIName name : {eUIName::WinPopup, eUIName::GiftBoxPopup, eUIName::RareRelicPopup}) {
            assets->uiAsset.push_back({ToString(name), name, eUIType::Popup,
                                       Prefab(
                                           ToString(name),
                                           [](GameObject& root) {
                                               root.AddComponent<RecordingPopup>()->uiType =
                                                   eUIType::Popup;
                                           },
                                           true)});
        }
        // The canvas root is created with a RectTransform from the start, since the UI components
        // added next lay out their content through it.
        GameObject* canvas = GameObject::Create<Engine::UI::RectTransform>("Canvas");
        canvas->AddComponent<Engine::UI::Canvas>();
        canvas->AddComponent<Engine::UI::CanvasScaler>();
        registry = canvas->AddComponent<CanvasManager>();
        registry->Serializers = assets;
    }

    void BuildPools() {
        auto asset = std::make_shared<Halvek::ObjectPool::PoolAsset>();
        // Name and key of each entry come from the same enum value, so a praise text can be
        // identified later by the poolName of its BasePooling.
        for (ePrefabPool praise :
             {ePrefabPool::TextVFXNormal, ePrefabPool::TextVFXGreat, ePrefabPool::TextVFXPerfect}) {
            asset->poolAsset.push_back(
                {std::string(ToString(praise)),
                 praise,
                 {Prefab(std::string(ToString(praise)),
                         [](GameObject& root) {
                             root.AddComponent<Halvek::ObjectPool::BasePooling>();
                         })},
                 2});
        }
        // A rock holding a slot for the item, whole until broken.
        asset->poolAsset.push_back(
            {"RockVertical",
             ePrefabPool::RockVertical,
             {Prefab("RockVertical",
                     [](GameObject& root) {
                         // Built when the first rock is made and then shared by later rocks in the
                         // same process, across tests. Treat it as read-only: a change would leak
                         // into the other rock tests.
                         static const auto mesh = Engine::ShellBuilder::Rock(
                             Engine::ShellBuilder::RockPreset(Engine::RockShape::Tall, 3));
                         root.AddComponent<Engine::MeshFilter>()->SetMesh(mesh);
                         auto* body = root.AddComponent<Engine::FractureBody>();
                         // The body breaks up the same mesh that the filter draws, so the pieces
                         // match the visible rock.
                         body->mesh = mesh;
                         body->pieceCount = 6;
                         body->SetSimulationType(Engine::FractureSimulation::Inactive);
                         auto* egg = root.AddComponent<EggController>();
                         egg->fractureBody = body;
                         Transform* slot =
                             GameObject::Create("ItemHolder", root.transform())->transform();
                         // Cancels the scale of 3.5 that the manager gives the rock: 3.5 * (1 /
                         // 3.5) = 1. An item of scale 2 placed in the slot therefore has a world
                         // scale of 2, the same as on a plain level.
                         slot->SetLocalScale(glm::vec3(1.0f / 3.5f));
                         egg->itemHolder = slot;
                     })},
             1});
        pools = GameObject::Create("PoolingManager")
                    ->AddComponent<Halvek::ObjectPool::PoolingManager>();
        pools->Serializers = asset;
    }

    // The part that turns is a child of the podium. The manager hangs the item under
    // `rotateObject`, so tests compare the item's parent with that child and not with the podium
    // itself.
    static PlayerMovement* MakePodium(const char* name) {
        GameObject* podium = GameObject::Create(name);
        auto* movement = podium->AddComponent<PlayerMovement>();
        movement->rotateObject =
            GameObject::Create("RotateObject", podium->transform())->transform();
        return movement;
    }

    // Starts the scene at level `level` (the first set-up) and records the tracking from then.
    void Start(int level = 0) {
        // The level has to be saved before the scene starts, because the first set-up reads it
        // from the player data. Clearing the log afterwards drops the start-up lines. It does not
        // touch mainSink->received, so tests look at the last entry there.
        ads.data->SetCurrentLevel(level);
        ads.Start();
        ads.test.log().Clear();
    }

    // A level played to its end: PlayGame, GameOver and the victory 2 s later.
    void Win() {
        // PlayGame has to come first, since the victory belongs to a level in play. The wait is
        // one 0.05 s step longer than the 2 s delay, so on return the victory has happened but its
        // popup, due 3 s after that, is not open yet.
        manager->PlayGame();
        manager->GameOver();
        ads.test.RunFor(2.05, 0.05);
    }

    // Every opening of a popup of that name, by any of its instances.
    std::vector<UIArgs> Opened(eUIName name) {
        // Joins the records instance after instance. With a single instance the order is that of
        // opening, which is what the tests calling back() on the result rely on.
        std::vector<UIArgs> all;
        for (const auto& instance : registry->ListUI[name]) {
            // dynamic_cast gives null both for another popup class and for a null pointer, so such
            // entries are skipped.
            if (auto* popup = dynamic_cast<RecordingPopup*>(instance.Get())) {
                all.insert(all.end(), popup->opened.begin(), popup->opened.end());
            }
        }
        return all;
    }

    // The simulated interstitial is on screen (an ad was asked for and the pacing let it).
    bool InterstitialShown() {
        // The simulated ad may not have been created yet, so the pointer is tested before its
        // object is asked whether it is active.
        return ads.api()->fullScreenAdsFake &&
               ads.api()->fullScreenAdsFake->gameObject()->activeSelf();
    }

    // What the main sink received and the predefined level events, in order.
    std::vector<std::string> Tracked() {
        // Keeps the log's own order, so a test can check how the predefined level events and the
        // main sink's events interleave. `rfind(prefix, 0) == 0` matches the prefix at the very
        // start of a line and nowhere else.
        std::vector<std::string> sequence;
        for (const Engine::LogLine& line : ads.test.log().Lines()) {
            if (line.text.rfind("sink main ", 0) == 0 ||
                line.text.rfind("Tag Halvek log level_", 0) == 0) {
                sequence.push_back(line.text);
            }
        }
        return sequence;
    }

    // Declared first, so it is constructed before the other members and destroyed after them. The
    // pointers below refer to objects living in its world and own nothing.
    AdsTest::AdsFixture ads;
    CanvasManager* registry = nullptr;
    Halvek::ObjectPool::PoolingManager* pools = nullptr;
    PlayerMovement* small = nullptr;
    PlayerMovement* big = nullptr;
    Transform* eggHolder = nullptr;
    Transform* crackHolder = nullptr;
    Transform* defaultEggPos = nullptr;
    Transform* smashEggPos = nullptr;
    Transform* textVFXPos = nullptr;
    GameObject* hammer = nullptr;
    GameObject* tut = nullptr;
    Engine::ParticleSystem* confetti = nullptr;
    GameManager* manager = nullptr;
};

// Each threshold belongs to the higher rating: 0.599 gives 0 stars and 0.6 gives 1, with the same
// pattern at 0.75 and 0.9. A level above 1 stays at 3 stars.
TEST(GameManagerStarsTest, ThresholdsOfTheCleanLevel) {
    const struct {
        float cleanLevel;
        int stars;
    } cases[] = {{0.0f, 0},    {0.599f, 0}, {0.6f, 1}, {0.7499f, 1}, {0.75f, 2},
                 {0.8999f, 2}, {0.9f, 3},   {1.0f, 3}, {1.2f, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(GameManager::StarsFor(c.cleanLevel), c.stars) << c.cleanLevel;
    }
}

TEST_F(GameManagerTest, SetUpPutsTheItemOnTheTurntableOfItsSizeAndAnnouncesTheLevel) {
    int started = 0;
    // Subscribed before Start, because the first set-up already raises the event. The handler
    // refers to a local, so the event must not be raised once the test body has ended.
    GameManager::OnGameStart += [&] { ++started; };
    Start(kBigLevel);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(manager->currentLevel, kBigLevel);
    EXPECT_EQ(manager->gameplayStatus, GameManager::GamePlayState::none);
    EXPECT_TRUE(big->gameObject()->activeSelf());
    EXPECT_FALSE(small->gameObject()->activeSelf());
    EXPECT_EQ(manager->Podium(), big);
    GameObject* item = manager->TargetObject();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->transform()->parent(), big->rotateObject.Get());
    EXPECT_EQ(item->transform()->localPosition(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(manager->defaultItemScale, kItemScale);
    EXPECT_FLOAT_EQ(manager->closeItemScale, kItemScale * 1.3f);
    EXPECT_FALSE(hammer->activeSelf());
    EXPECT_FALSE(manager->IsGameOver());

    // The next set-up clears what the last level left: its item and the rock's pieces.
    GameObject* piece = GameObject::Create("Piece", crackHolder);
    // An Engine::Ref turns false when its object is destroyed, whereas the raw pointers would
    // simply dangle. That makes it the way to check the clean-up.
    Engine::Ref<GameObject> oldItem(item), oldPiece(piece);
    ads.data->SetCurrentLevel(0);
    manager->SetUpStart(false);
    // Destruction is completed during a step, so the references are checked after one.
    ads.test.Step();
    EXPECT_FALSE(oldItem);
    EXPECT_FALSE(oldPiece);
    EXPECT_EQ(started, 2);
    EXPECT_TRUE(small->gameObject()->activeSelf());
    EXPECT_EQ(manager->TargetObject()->transform()->parent(), small->rotateObject.Get());
}

// Slider 0 stands for the default scale and 1 for the close one, and each call covers half the
// remaining distance. With d = 2 the close scale is 2.6: 2 goes to 2.3, then 2.45, and slider 0
// brings it back to (2.45 + 2) / 2 = 2.225. The steps build on each other, so their order matters.
TEST_F(GameManagerTest, ZoomMovesHalfwayTowardsTheSliderScale) {
    Start();
    const float d = kItemScale;
    const float steps[][2] = {{1.0f, d + 0.5f * 0.3f * d},   // halfway to 1.3 d
                              {1.0f, d + 0.75f * 0.3f * d},  // halfway again
                              {0.0f, d + 0.375f * 0.3f * d}};
    for (const auto& [value, expected] : steps) {
        manager->ZoomTarget(value);
        EXPECT_NEAR(manager->TargetObject()->transform()->localScale().x, expected, 1e-5f);
    }
}

TEST_F(GameManagerTest, PlayGameStartsTheLevelOnceAndCountsThePlay) {
    Start(4);
    manager->PlayGame();
    // The second call finds the level already playing and must add neither an event nor a play, as
    // the single set of lines and the count of 1 confirm.
    manager->PlayGame();
    EXPECT_EQ(manager->gameplayStatus, GameManager::GamePlayState::playing);
    // Saved levels count from 0 and reported ones from 1, so level 4 appears as 5.
    const std::vector<std::string> firstPlay = {"Tag Halvek log level_start level=5",
                                                "sink main Lv_Start_5", "sink main game_start"};
    EXPECT_EQ(Tracked(), firstPlay);
    // A reference into the sink's list. It is read before the next PlayGame, which appends to that
    // list and could move its elements.
    const AnalyticsTest::Received& start = ads.mainSink->received.back();
    const Halvek::Analytics::TrackingParams expected = {
        {"level", "5"},
        {"location", Halvek::Analytics::AnalyticID::LocationTracking::gameplay},
        {"state", GameManager::GamePlayState::playing}};
    EXPECT_EQ(start.parameters, expected);
    // The play is stored under the saved index 4, not under the reported number 5.
    EXPECT_EQ(ads.data->GetLevelPlayInfoData(4).playCount, 1);

    // A later play of the same level is a cost-centre start, not a first play.
    manager->SetUpStart(false);
    ads.test.log().Clear();
    manager->PlayGame();
    const std::vector<std::string> replay = {"Tag Halvek log level_start level=5",
                                             "sink main game_start"};
    EXPECT_EQ(Tracked(), replay);
    EXPECT_EQ(ads.data->GetLevelPlayInfoData(4).playCount, 2);
}

TEST_F(GameManagerTest, GameOverEndsWashingAndTheVictoryFollowsTwoSecondsLater) {
    Start(1);
    int doneWash = 0;
    std::vector<int> gameOver;
    // Both listeners are in place before GameOver, which notifies them at once and not with the
    // delayed victory.
    Halvek::EventDispatcher::RegisterListener(
        Halvek::EventID::DoneWash,
        Halvek::EventCallback([&](Engine::Component*, const std::any&) { ++doneWash; }));
    GameManager::OnGameOver += [&](int stars) { gameOver.push_back(stars); };
    manager->PlayGame();
    manager->GameOver();
    EXPECT_EQ(doneWash, 1);
    // Nothing has been washed, so the event carries 0 stars; a level can end without earning one.
    EXPECT_EQ(gameOver, std::vector<int>{0});
    EXPECT_TRUE(manager->IsGameOver());
    EXPECT_TRUE(confetti->isPlaying());

    // 1.9 s is still short of the 2 s delay, and the 0.15 s that follow bring the total to 2.05 s.
    // Together the two checks pin the moment down to a narrow window.
    ads.test.RunFor(1.9, 0.05);
    EXPECT_EQ(manager->gameplayStatus, GameManager::GamePlayState::playing);
    EXPECT_EQ(ads.data->CurrentLevel(), 1);
    ads.test.RunFor(0.15, 0.05);
    EXPECT_EQ(manager->gameplayStatus, GameManager::GamePlayState::victory);
    EXPECT_EQ(ads.data->CurrentLevel(), 2);
    EXPECT_EQ(ads.data->GetLevelPlayInfoData(1).victoryCount, 1);

    // The victory popup opens delayTimeShowVictory (3 s) later, with the stars.
    ads.test.RunFor(2.9, 0.05);
    EXPECT_TRUE(Opened(eUIName::WinPopup).empty());
    ads.test.RunFor(0.15, 0.05);
    const auto opened = Opened(eUIName::WinPopup);
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_EQ(opened[0].size(), 1u);
    // The popup receives exactly one argument, the stars as an int. any_cast throws if the stored
    // type is different, so changing the type passed to the popup fails here.
    EXPECT_EQ(std::any_cast<int>(opened[0][0]), 0);

    // Another victory (a second scheduled call) changes nothing.
    manager->Victory();
    ads.test.RunFor(3.5, 0.05);
    EXPECT_EQ(ads.data->CurrentLevel(), 2);
    EXPECT_EQ(Opened(eUIName::WinPopup).size(), 1u);
    EXPECT_EQ(ads.data->GetLevelPlayInfoData(1).victoryCount, 1);
}

TEST_F(GameManagerTest, TrackingOfAWholeLevelInOrder) {
    Start(0);
    Win();
    const std::vector<std::string> expected = {
        "Tag Halvek log level_start level=1", "sink main Lv_Start_1", "sink main game_start",
        "Tag Halvek log level_end level=1 success=True", "sink main Lv_Com_1",
        // 0 stars are reported as the first mode.
        "sink main game_end_StarOne"};
    EXPECT_EQ(Tracked(), expected);
    const Halvek::Analytics::TrackingParams end = {
        {"level", "1"},
        {"location", Halvek::Analytics::AnalyticID::LocationTracking::gameplay},
        {"state", GameManager::GamePlayState::victory}};
    EXPECT_EQ(ads.mainSink->received.back().parameters, end);
}

// The mode of the end event is the one numbered stars + 1, up to the third: two stars already
// report the third mode.
TEST_F(GameManagerTest, TheEndEventsModeFollowsTheStars) {
    const struct {
        float clean;  // the clean level, with the fixture's threshold of 1
        int stars;
        const char* event;
    } cases[] = {{0.6f, 1, "sink main game_end_StarTwo"},
                 {0.8f, 2, "sink main game_end_StarThree"},
                 {0.95f, 3, "sink main game_end_StarThree"}};
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stars);
        // The previous round's victory moved the saved level on, so it is put back to make each
        // round play the same plain level.
        ads.data->SetCurrentLevel(0);
        manager->SetUpStart(false);
        // Stands in for the washing, and is set between the set-up and the end of the level, where
        // it is turned into stars. With a threshold of 1, 0.8 stays 0.8, which lies between 0.75
        // and 0.9 and gives 2 stars.
        Cleaner::clean = c.clean;
        ads.test.log().Clear();
        Win();
        EXPECT_EQ(manager->starCollected, c.stars);
        EXPECT_EQ(Tracked().back(), c.event);
        ads.test.RunFor(3.1, 0.05);
        // The popups of earlier rounds are still on record, so the last opening is the one that
        // belongs to this case.
        EXPECT_EQ(std::any_cast<int>(Opened(eUIName::WinPopup).back().at(0)), c.stars);
    }
}

// Winning a level advances the saved level; reaching 21 opens the second room.
TEST_F(GameManagerTest, VictoryAdvancesTheLevelAndReachingTwentyOneOpensTheSecondRoom) {
    const struct {
        int won;
        int cabinets;
        int theme;
    } cases[] = {{19, 1, 1}, {20, 2, 2}, {21, 1, 1}};
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.won);
        // Cabinets and theme go back to 1 for each case, or the unlock in the second one would
        // carry over into the third.
        ads.data->SetCabinetCollectionCount(1);
        ads.data->SetCurrentTheme(1);
        ads.data->SetCurrentLevel(c.won);
        manager->SetUpStart(false);
        Win();
        EXPECT_EQ(ads.data->CurrentLevel(), c.won + 1);
        EXPECT_EQ(ads.data->CabinetCollectionCount(), c.cabinets);
        EXPECT_EQ(ads.data->CurrentTheme(), c.theme);
    }
}

TEST_F(GameManagerTest, AfterTheLastLevelTheNextSetUpPlaysItAgain) {
    Start(GameConfig::TotalLevel);
    Win();
    // Victory stores one past the last index, and that value is how the player data recognises a
    // finished game. The next set-up brings it back into range before a level record is looked up.
    EXPECT_EQ(ads.data->CurrentLevel(), GameConfig::TotalLevel + 1);
    EXPECT_TRUE(ads.data->ReachFullLevel());
    manager->SetUpStart(false);
    EXPECT_EQ(ads.data->CurrentLevel(), GameConfig::TotalLevel);
    EXPECT_EQ(manager->LevelRecord(), &GameConfig::Instance()->GetLevel(GameConfig::TotalLevel));
    ASSERT_NE(manager->TargetObject(), nullptr);
    // The level replayed is the last one, and it is told and counted as the last one.
    EXPECT_EQ(manager->currentLevel, GameConfig::TotalLevel);
    EXPECT_EQ(manager->levelPlayData.levelId, GameConfig::TotalLevel);
    ads.test.log().Clear();
    manager->PlayGame();
    ASSERT_FALSE(Tracked().empty());
    // TotalLevel is itself a valid index, 39, so it is reported as 40.
    EXPECT_EQ(Tracked().front(), "Tag Halvek log level_start level=40");
    EXPECT_FALSE(ads.data->DictLevelPlayInfoData().ContainsKey(GameConfig::TotalLevel + 1))
        << "no record for a level past the last";
}

TEST_F(GameManagerTest, GiftLevelsGrantTheGunOrCollectTheItemOnceEveryGunIsOwned) {
    const struct {
        const char* name;
        GameData::IdList owned;
        int skinId;  // -1: any gun not owned
    } cases[] = {
        {"gun not owned", {0}, kGiftSkin},
        {"gun owned, others not", {0, kGiftSkin}, -1},
        {"every gun owned", {0, 1, 2, 3}, 0},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ads.data->SetListGunUnlockedID(c.owned);
        // An empty collection lets the later comparison show that the victory added this level's
        // item and nothing else.
        ads.data->SetListItemCollectedID({});
        ads.data->SetCurrentLevel(kGiftLevel);
        manager->SetUpStart(false);
        // Popup records pile up over the cases, so the counts before the win are kept and the
        // checks look for one more or no change.
        const std::size_t gifts = Opened(eUIName::GiftBoxPopup).size();
        const std::size_t wins = Opened(eUIName::WinPopup).size();
        Win();
        ads.test.RunFor(3.1, 0.05);
        EXPECT_EQ(ads.data->CurrentLevel(), kGiftLevel + 1);
        const bool collected = ads.data->ListItemCollectedID() == GameData::IdList{kGiftLevel};
        if (c.skinId == 0) {
            EXPECT_EQ(manager->SkinId(), 0);
            EXPECT_TRUE(collected);
            EXPECT_EQ(Opened(eUIName::WinPopup).size(), wins + 1);
            EXPECT_EQ(Opened(eUIName::GiftBoxPopup).size(), gifts);
        } else {
            if (c.skinId > 0) {
                EXPECT_EQ(manager->SkinId(), c.skinId);
            } else {
                // With 0 and the level's own gun owned, the list of 0 to 3 leaves 1 and 3. The
                // choice between them is open, so either is accepted.
                EXPECT_TRUE(manager->SkinId() == 1 || manager->SkinId() == 3) << manager->SkinId();
            }
            EXPECT_FALSE(collected);
            EXPECT_EQ(Opened(eUIName::GiftBoxPopup).size(), gifts + 1);
            EXPECT_EQ(Opened(eUIName::WinPopup).size(), wins);
        }
    }
}

TEST_F(GameManagerTest, RockLevelOpensTheRelicPopupAtOnceAndLeavesTheLevelToIt) {
    Start(kRockLevel);
    manager->PlayGame();
    // Drops the start events, so the empty log below means that the victory itself reported
    // nothing.
    ads.test.log().Clear();
    // Called directly, without GameOver and its delay, so the popup count on the next line shows
    // an opening within this very call.
    manager->Victory();
    EXPECT_EQ(Opened(eUIName::RareRelicPopup).size(), 1u);
    EXPECT_EQ(ads.data->CurrentLevel(), kRockLevel);
    EXPECT_TRUE(Tracked().empty());
    // Longer than the 3 s delay of the ordinary victory popup, so its absence is more than a
    // matter of time.
    ads.test.RunFor(3.5, 0.05);
    EXPECT_TRUE(Opened(eUIName::WinPopup).empty());
    EXPECT_FALSE(InterstitialShown());
}

TEST_F(GameManagerTest, RockLevelBreaksTheRockAndCarriesTheItemToTheHammer) {
    Start(kRockLevel);
    GameObject* rock = manager->TargetObject();
    ASSERT_NE(rock, nullptr);
    auto* egg = rock->GetComponent<EggController>();
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(rock->transform()->parent(), small->rotateObject.Get());
    EXPECT_FLOAT_EQ(rock->transform()->localScale().x, 3.5f);
    EXPECT_FLOAT_EQ(manager->defaultItemScale, 3.5f);
    // Fetched while the rock is whole, because SetupEggLevel moves this holder out of the rock and
    // under the egg holder.
    Transform* holder = egg->ItemHolder();

    manager->SetupEggLevel();
    EXPECT_FALSE(small->GetAutoRotate());
    EXPECT_TRUE(hammer->activeSelf());
    EXPECT_FALSE(rock->activeSelf()) << "replaced by its pieces";
    EXPECT_GT(crackHolder->childCount(), 0) << "the pieces go with the holder";
    EXPECT_EQ(holder->parent(), eggHolder);
    EXPECT_EQ(manager->itemHolder.Get(), holder);
    // The target has changed from the rock to the item inside it. Pointers taken from
    // TargetObject() before the break still refer to the rock.
    GameObject* item = manager->TargetObject();
    ASSERT_NE(item, rock);
    EXPECT_EQ(item->transform()->parent(), holder);
    EXPECT_EQ(item->transform()->localPosition(), glm::vec3(0.0f));
    // A holder of local scale 1 / 3.5 in the rock gives the item its washing size.
    EXPECT_NEAR(item->transform()->lossyScale().x, kItemScale, 1e-4f);

    // The holder sets off after 0.75 s and arrives 1 s later; then the hammer may strike.
    ads.test.RunFor(1.7, 0.05);
    EXPECT_GT(glm::distance(eggHolder->position(), smashEggPos->position()), 0.05f);
    EXPECT_FALSE(manager->isSmashingEgg);
    ads.test.RunFor(0.1, 0.05);
    EXPECT_LT(glm::distance(eggHolder->position(), smashEggPos->position()), 1e-4f);
    EXPECT_TRUE(manager->isSmashingEgg);

    // Setting the level up again clears the pieces and gives the rock its holder back.
    manager->SetUpStart(false);
    ads.test.Step();
    EXPECT_EQ(crackHolder->childCount(), 0);
    EXPECT_EQ(eggHolder->position(), defaultEggPos->position());
    GameObject* again = manager->TargetObject();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetComponent<EggController>()->ItemHolder(), holder);
    EXPECT_EQ(holder->parent(), again->transform());
    // The local scale has to be restored along with the parent. The holder spent time under
    // another parent, and any other value here would give the next item the wrong washing size.
    EXPECT_NEAR(holder->localScale().x, 1.0f / 3.5f, 1e-6f);
}

TEST_F(GameManagerTest, StarsBringPraiseHalfTheTimeWhilePlaying) {
    Start();
    for (int i = 0; i < 10; ++i) {
        // Ten calls before PlayGame. If praise were possible in this state, the chance that none
        // appeared would be 1 in 1024.
        manager->EventOnStarCollected();
    }
    EXPECT_EQ(textVFXPos->childCount(), 0) << "not playing yet";
    manager->PlayGame();
    constexpr int kStars = 40;
    for (int i = 0; i < kStars; ++i) {
        manager->EventOnStarCollected();
    }
    const int praised = textVFXPos->childCount();
    // The choice is random, so a range is accepted: of 40 stars about 20 bring praise, and 11 to
    // 29 pass. No simulated time runs during the loop, so the children counted are the texts
    // brought by these calls.
    EXPECT_GT(praised, kStars / 4);
    EXPECT_LT(praised, kStars * 3 / 4);
    for (Transform* text : textVFXPos->children()) {
        // No stars: the plain praise, at the anchor.
        EXPECT_EQ(text->GetComponent<Halvek::ObjectPool::BasePooling>()->poolName,
                  ePrefabPool::TextVFXNormal);
        EXPECT_EQ(text->localPosition(), glm::vec3(0.0f));
    }
}

TEST_F(GameManagerTest, TheTurntableOfTheLevelTurnsOnRequestAndItemLooksKnowTheVictory) {
    Start();
    // Off sets a fixed state, whereas Auto flips the current one: after Off, the first Auto turns
    // rotation on and the second turns it off again.
    manager->AutoRotate(AutoRotateStatus::Off);
    EXPECT_FALSE(small->GetAutoRotate());
    manager->AutoRotate(AutoRotateStatus::Auto);
    EXPECT_TRUE(small->GetAutoRotate());
    manager->AutoRotate(AutoRotateStatus::Auto);
    EXPECT_FALSE(small->GetAutoRotate());
    EXPECT_TRUE(big->GetAutoRotate()) << "the other turntable is left alone";

    EXPECT_FALSE(SetItemColor::LevelIsVictory());
    Win();
    EXPECT_TRUE(SetItemColor::LevelIsVictory());
    // The answer depends on a living manager. Once the manager is gone, the item looks are told
    // that there is no victory, even though the last level was won.
    Engine::Destroy(manager->gameObject());
    ads.test.Step();
    EXPECT_FALSE(SetItemColor::LevelIsVictory());
}

// Interstitials after a victory: from the third level on, or always when the remote
// configuration asks for ads on stars. Each case has a world of its own, so the ads' pacing lets
// the first request through.
struct InterstitialCase {
    // Saved index of the level, counted from 0, so 2 is the third level.
    int won;
    bool adsOnStars;
    bool shown;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// InterstitialCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const InterstitialCase& c, std::ostream* out) {
    *out << "won " << c.won << (c.adsOnStars ? ", ads on stars" : "");
}

class GameManagerInterstitialTest : public GameManagerTest,
                                    public ::testing::WithParamInterface<InterstitialCase> {
protected:
    // GetParam() is static and its value is set before the test object is created, so it can
    // already be used for the base class argument.
    GameManagerInterstitialTest() : GameManagerTest(GetParam().adsOnStars) {
        // The base constructor has just removed the ad network. It is put back here, before
        // Start() runs the scene.
        ads.api()->adsManager = ads.adapter;
    }
};

TEST_P(GameManagerInterstitialTest, AfterTheVictory) {
    Start(GetParam().won);
    // Makes sure no ad is up before the level is won, so one seen later comes from the victory.
    ASSERT_FALSE(InterstitialShown());
    Win();
    ads.test.RunFor(0.2, 0.05);  // the loading flash before the ad
    EXPECT_EQ(InterstitialShown(), GetParam().shown);
}

// The first three cases find the level from which ads start, with the remote setting off. The last
// repeats level 0 with the setting on, so the setting is the sole difference from the first.
INSTANTIATE_TEST_SUITE_P(Levels, GameManagerInterstitialTest,
                         ::testing::Values(InterstitialCase{0, false, false},
                                           InterstitialCase{1, false, false},
                                           InterstitialCase{2, false, true},
                                           InterstitialCase{0, true, true}));

}  // namespace
