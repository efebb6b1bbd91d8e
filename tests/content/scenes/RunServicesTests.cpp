#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "content/Content.h"
#include "content/remote/RemoteDefaults.h"
#include "content/scenes/ConsentAnswer.h"
#include "content/scenes/RunServices.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Audio/HeadlessAudioBackend.h"
#include "engine/Cloud/CloudApp.h"
#include "engine/Cloud/RemoteConfig.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"
#include "engine/Platform/Web.h"
#include "engine/Testing/TestWorld.h"
#include "engine/Testing/UiInput.h"
#include "game/Audio/AudioManager.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Canvas/SceneLoadManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/Pooling/PoolingManager.h"
#include "game/ads/API.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/TrackingManager.h"
#include "game/config/RemoteConfigManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Smashing.h"
#include "game/home/HomeManager.h"
#include "game/rewards/GDPRPopup.h"

namespace {

using Engine::LogLevel;
using Engine::Ref;
using Halvek::RemoteService::RemoteConfigManager;

int CountLines(Engine::LogCapture& log, std::string_view text) {
    int count = 0;
    for (const Engine::LogLine& line : log.Lines()) {
        if (line.text.find(text) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

// A fresh install started from the splash, with the operator's server given as a file.
class RunServicesTest : public ::testing::Test {
protected:
    RunServicesTest() {
        Engine::Cloud::CloudApp::SetDependencyStatusForTests(
            Engine::Cloud::DependencyStatus::Available);
        HomeManager::openGame = false;
        HomeManager::startGame = false;
    }
    ~RunServicesTest() override {
        Engine::Cloud::CloudApp::SetDependencyStatusForTests(std::nullopt);
    }

    void WriteServer(const std::string& document) {
        std::ofstream(server_, std::ios::binary | std::ios::trunc) << document;
    }

    // The splash with the operator's server given as a file, until the remote records are read
    // (the worker does real file work, so the wait is bounded in real time too); a first start's
    // consent panel holds GamePlay back meanwhile.
    void StartSplash(const std::string& document) {
        WriteServer(document);
        Engine::Cloud::RemoteConfigSettings settings;
        settings.address = server_.string();
        settings.cacheFolder = test.dataFolder() / "remote-config";
        test.world().AddSystem(std::make_unique<Engine::Cloud::RemoteConfig>(std::move(settings)));
        Content::RegisterContent();
        test.world().LoadScene(Content::StartSceneName());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!RemoteConfigManager::IsGetDataCompleted()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            test.Step();
            std::this_thread::yield();
        }
    }

    // Then the consent answered, GamePlay up and settled.
    void EnterGamePlay(bool accept = true) {
        ASSERT_TRUE(ContentTesting::AnswerConsent(test, accept));
        ASSERT_TRUE(test.StepUntil(
            [] { return Engine::SceneManager::GetActiveScene().name() == "GamePlay"; }, 600));
        test.RunFor(1.5);
    }

    void StartGame(const std::string& document) {
        StartSplash(document);
        EnterGamePlay();
    }

    // The level screen's replay path: the loader reloads GamePlay under its cover.
    void ReloadGamePlay() {
        Ref<GameManager> oldLevel(GameManager::TryInstance());
        ASSERT_TRUE(oldLevel);
        ASSERT_NE(SceneLoadManager::TryInstance(), nullptr);
        SceneLoadManager::Instance()->LoadSceneGamePlay(true);
        ASSERT_TRUE(test.StepUntil([&] { return !oldLevel; }, 300));
        ASSERT_TRUE(test.StepUntil([] { return !SceneLoadManager::Instance()->isLoading; }, 300));
        test.RunFor(1.5);
        ASSERT_NE(GameManager::TryInstance(), nullptr) << "the level flow is rebuilt";
    }

    Engine::Testing::TestWorld test;
    std::filesystem::path server_ = test.dataFolder() / "server.json";
};

// One fetch, one data load and one ads initialisation for the whole run; the music, the ad
// pacing clock, the remote records, the first-launch flag and the tracked screen carry over
// three reloads of GamePlay, and a value changed on the server meanwhile changes nothing.
TEST_F(RunServicesTest, GamePlayReloadsKeepTheRunsServices) {
    StartGame(R"({"ApiInfor": {"IsEnableDebug": true, "InterstitialInterval": 45}})");
    ASSERT_NE(API::TryInstance(), nullptr);
    Ref<API> api(API::Instance());
    Ref<AdsManager> adapter(api->adsManager.Get());
    ASSERT_TRUE(adapter);
    Ref<GameData> data(GameData::Instance());
    Ref<Halvek::Audio::AudioManager> audio(Halvek::Audio::AudioManager::Instance());
    Ref<Halvek::ObjectPool::PoolingManager> pools(Halvek::ObjectPool::PoolingManager::Instance());
    auto* tracking = Halvek::Analytics::TrackingManager::Instance();
    RemoteConfigManager* remote = RemoteConfigManager::Instance();
    const auto apiInfor = remote->GetApiInfor();
    ASSERT_EQ(apiInfor->InterstitialInterval, 45.0f);
    EXPECT_TRUE(API::isFirstOpenTime);

    // The first pacing check passes; an interstitial then restarts the clock.
    EXPECT_TRUE(adapter->CanShowFull());
    adapter->ResetTimeShowInterstitial();
    const float lastShown = adapter->_lastTimeShowInterstitial;
    tracking->currentScreen = "gameplay";
    WriteServer(R"({"ApiInfor": {"IsEnableDebug": true, "InterstitialInterval": 99}})");

    for (int reload = 0; reload < 3; ++reload) {
        SCOPED_TRACE(reload);
        ReloadGamePlay();
    }
    EXPECT_EQ(CountLines(test.log(), "Remote config: fetching "), 1);
    EXPECT_EQ(CountLines(test.log(), "All Data Loaded"), 1);
    EXPECT_EQ(CountLines(test.log(), "Ads initialised"), 1);
    EXPECT_TRUE(api && adapter && data && audio && pools) << "the same services";
    EXPECT_EQ(RemoteConfigManager::Instance()->GetApiInfor(), apiInfor) << "not read again";
    EXPECT_EQ(adapter->_lastTimeShowInterstitial, lastShown);
    EXPECT_TRUE(adapter->startAds);
    EXPECT_FALSE(adapter->CanShowFull()) << "45 s have not passed since the interstitial";
    EXPECT_TRUE(API::isFirstOpenTime);
    EXPECT_EQ(Halvek::Analytics::TrackingManager::Instance()->currentScreen, "gameplay");

    const auto music = Engine::AudioSystem::Get().headless()->PlaysOf("BGM");
    ASSERT_EQ(music.size(), 1u) << "started once";
    EXPECT_FALSE(music.front().endTime) << "still playing";
    EXPECT_EQ(Engine::FindObjectsOfType<GameData>().size(), 1u);
    EXPECT_EQ(Engine::FindObjectsOfType<Halvek::UIManager::CanvasManager>().size(), 1u);
}

TEST_F(RunServicesTest, TheBuilderBuildsOnceAndHandsOutTheSameServices) {
    StartGame("{}");
    const Content::RunServices first = Content::BuildRunServices();
    ASSERT_NE(first.root, nullptr);
    EXPECT_EQ(first.root->scene(), &test.world().persistentScene());
    EXPECT_NE(first.ads, nullptr);
    EXPECT_NE(first.persistentLayer, nullptr);
    ReloadGamePlay();
    const Content::RunServices again = Content::BuildRunServices();
    EXPECT_EQ(again.root, first.root);
    EXPECT_EQ(again.persistentLayer, first.persistentLayer);
    EXPECT_EQ(API::Instance()->transform()->parent(), first.ads);
}

// The pools outlive GamePlay: a rock broken before a reload (its item holder carried off to the
// hammer) comes out whole in the next scene, holder and all, for the next rock level.
TEST_F(RunServicesTest, ARockBrokenBeforeAReloadComesOutWholeAfterIt) {
    Content::RegisterContent();
    test.world().LoadScene("GamePlay");  // GamePlay first builds the run's services itself
    test.Step(3);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        GameData::Instance()->SetCurrentLevel(5);  // the golden idol, in a tall rock
        GameManager* flow = GameManager::Instance();
        flow->SetUpStart(true);
        test.Step(2);
        ASSERT_NE(flow->TargetObject()->GetComponent<EggController>(), nullptr);
        flow->SetupEggLevel();
        ASSERT_TRUE(test.StepUntil([&] { return flow->isSmashingEgg; }, 240));
        ASSERT_NE(flow->itemHolder.Get(), nullptr);
        EXPECT_EQ(flow->TargetObject()->transform()->parent(), flow->itemHolder.Get());
        ReloadGamePlay();
    }
    EXPECT_FALSE(test.log().Contains(LogLevel::Error, "has no item holder"));
    EXPECT_FALSE(test.log().Contains(LogLevel::Warning, "did not break"));
}

// Consent comes from the server: with UseGDPR on there alone (the shipped default is off), a
// first launch waits for the consent popup and initialises no ads at all.
TEST_F(RunServicesTest, TheServersUseGdprHoldsTheAdsBackOnAFirstLaunch) {
    ASSERT_FALSE(Content::DefaultRemoteRecords().apiInfor->UseGDPR);
    StartGame(R"({"ApiInfor": {"IsEnableDebug": true, "UseGDPR": true}})");
    ASSERT_TRUE(RemoteConfigManager::Instance()->GetApiInfor()->UseGDPR);
    EXPECT_EQ(CountLines(test.log(), "Ads initialised"), 0);
    EXPECT_EQ(CountLines(test.log(), "Ads wait for the consent popup"), 1);
    EXPECT_FALSE(API::Instance()->finishSetData);
    ReloadGamePlay();
    EXPECT_EQ(CountLines(test.log(), "Ads initialised"), 0) << "not for the rest of the run";
}

}  // namespace

namespace {

// A first start asks for consent over the splash and holds the game back until the answer; the
// privacy link opens the default address while the server's record has none; the answer is
// saved and GamePlay takes over at once with the first level playing; a later start of the
// splash asks nothing and hands over after its second.
TEST_F(RunServicesTest, AFirstStartAsksForConsentThenOpensTheFirstLevelAtOnce) {
    Engine::Web::ClearOpenedUrls();
    StartSplash(R"({"ApiInfor": {"IsEnableDebug": true}})");
    test.RunFor(3.0);
    ASSERT_EQ(Engine::SceneManager::GetActiveScene().name(), "SPL") << "held for the answer";
    GDPRPopup* panel = Engine::FindObjectOfType<GDPRPopup>();
    ASSERT_NE(panel, nullptr);
    Engine::Testing::Click(test, panel->linkButton->gameObject());
    EXPECT_EQ(Engine::Web::openedUrls(),
              std::vector<std::string>{"https://shinebox.example/privacy"});
    EXPECT_TRUE(panel->gameObject()->activeInHierarchy()) << "the link answers nothing";

    ASSERT_TRUE(ContentTesting::AnswerConsent(test, false));
    GameData* data = GameData::Instance();
    EXPECT_TRUE(data->GDPRShowed());
    EXPECT_FALSE(data->GDPR());
    ASSERT_TRUE(test.StepUntil(
        [] { return Engine::SceneManager::GetActiveScene().name() == "GamePlay"; }, 3));
    ASSERT_TRUE(test.StepUntil(
        [] {
            const GameManager* flow = GameManager::TryInstance();
            return flow && flow->gameplayStatus == GameManager::GamePlayState::playing;
        },
        30))
        << "the first level opens at once";
    EXPECT_TRUE(HomeManager::IsShowing(eUIName::GameplayMenu));

    Content::RegisterContent();
    test.world().LoadScene(Content::StartSceneName());
    test.Step();
    EXPECT_EQ(Engine::FindObjectOfType<GDPRPopup>(), nullptr) << "answered on an earlier start";
    ASSERT_TRUE(test.StepUntil(
        [] { return Engine::SceneManager::GetActiveScene().name() == "GamePlay"; }, 90));
}

// The privacy page's address is the operator's: the server's value is the one opened, through
// the platform's checked opener, which refuses anything but a web or store address.
TEST_F(RunServicesTest, ThePrivacyLinkIsTheServersAddressAndOnlyAWebAddressOpens) {
    Engine::Web::ClearOpenedUrls();
    StartSplash(
        R"({"ApiInfor": {"IsEnableDebug": true, "PrivacyPolicyLink": "file:///etc/passwd"}})");
    ASSERT_EQ(GDPRPopup::PrivacyLink(), "file:///etc/passwd");
    Engine::Testing::Click(test, Engine::FindObjectOfType<GDPRPopup>()->linkButton->gameObject());
    EXPECT_TRUE(Engine::Web::openedUrls().empty());
    EXPECT_TRUE(test.log().Contains(LogLevel::Error, "file:///etc/passwd"));
    EnterGamePlay();
    EXPECT_TRUE(GameData::Instance()->GDPR());
}

}  // namespace
