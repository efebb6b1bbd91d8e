#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "../analytics/AnalyticsTestSupport.h"
#include "engine/AdSdk/AdSimulation.h"
#include "engine/Cloud/CloudApp.h"
#include "engine/Cloud/RemoteConfig.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Resources.h"
#include "engine/Core/Time.h"
#include "engine/Testing/TestWorld.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/ads/API.h"
#include "game/analytics/TrackingManager.h"
#include "game/config/RemoteConfigManager.h"

namespace AdsTest {

// An adapter whose network the test plays: it records loads and keeps the pending requests.
class TestAdapter final : public AdsManager {
public:
    int inits = 0;
    std::vector<double> interstitialLoads;  // real time of each load
    std::vector<double> rewardLoads;
    bool rewardReady = false;
    int bannerLoads = 0;

    // Starts no load, so the load lists hold just what the code under test asks for.
    void Init() override { ++inits; }
    void LoadInterstitial() override {
        interstitialLoads.push_back(Engine::Time::realtimeAsDouble());
    }
    void LoadRewardAd() override { rewardLoads.push_back(Engine::Time::realtimeAsDouble()); }
    bool IsRewardAdReady() override { return rewardReady; }
    void LoadBannerAd() override { ++bannerLoads; }
    void ShowAdsInterstitial(AdsCallback callback, Location place, const Params& extras) override {
        // Nothing is answered until a test calls a handler. A second request replaces a callback
        // still waiting, without answering it.
        mInterstitialAdCallback = std::move(callback);
        mInterPlaceID = place;
        interDictTracking = extras;
    }
    void ShowAdsReward(AdsCallback callback, Location place, const Params& extras) override {
        // Forgets what the previous video earned; otherwise a video closed early after a rewarded
        // one could still count as earned.
        mHaveRewarded = false;
        mRewardedAdCallback = std::move(callback);
        mRewardPlaceID = place;
        rewardDictTracking = extras;
    }
};

// A world with the services the facade leans on: the remote configuration (offline, on
// defaults with interstitials every 30 s, and the game record given), the tracking facade with
// recording sinks, the player data and the facade with its canvas child and the simulated ads'
// templates.
class AdsFixture {
public:
    explicit AdsFixture(bool device = false, Halvek::RemoteService::ApiInfor api = DefaultApi(),
                        Halvek::RemoteService::GameRemote game = {}) {
        Engine::AdSdk::AdSimulation::SetAdsMode(device ? Engine::AdSdk::AdsMode::Device
                                                       : Engine::AdSdk::AdsMode::Simulated);
        Engine::Cloud::CloudApp::SetDependencyStatusForTests(
            Engine::Cloud::DependencyStatus::Available);
        Engine::Cloud::RemoteConfigSettings offline;
        offline.cacheFolder = test.dataFolder() / "remote-config";
        test.world().AddSystem(std::make_unique<Engine::Cloud::RemoteConfig>(offline));
        auto settings = std::make_shared<HalvekSettings>();
        settings->buildVersion = "1.0.test";
        Engine::Resources::Register(HalvekSettings::kResourcePath, settings);
        for (const char* name : {"FullScreenAdsFake", "BannerAdsFake"}) {
            Engine::Resources::Register(
                name,
                std::make_shared<Engine::Prefab>(Engine::Prefab{
                    name, [](Engine::GameObject& root) { root.AddComponent<AdsFake>(); }, {}}));
        }

        // Stays open until the constructor returns, so the objects are created and their fields
        // assigned inside it, before Start steps the first frame.
        Engine::World::BuildScope scope(test.world());
        remote = Engine::GameObject::Create("RemoteConfigManager")
                     ->AddComponent<Halvek::RemoteService::RemoteConfigManager>();
        // The settings are copied into const objects, so a test chooses them when it builds the
        // fixture; changing its own copy afterwards has no effect.
        remote->apiInforDF = std::make_shared<const Halvek::RemoteService::ApiInfor>(api);
        remote->gameRemoteDF = std::make_shared<const Halvek::RemoteService::GameRemote>(game);
        tracking = Engine::GameObject::Create("TrackingManager")
                       ->AddComponent<Halvek::Analytics::TrackingManager>();
        data = Engine::GameObject::Create("GameData")->AddComponent<GameData>();
        Engine::GameObject* facade = Engine::GameObject::Create("API");
        Engine::GameObject::Create("Canvas", facade->transform());
        adapter = Engine::GameObject::Create("Adapter")->AddComponent<TestAdapter>();
        api_ = facade->AddComponent<API>();
        api_->adsManager = adapter;
        api_->loadingObj = Engine::GameObject::Create("Loading", facade->transform());
    }
    ~AdsFixture() {
        Engine::AdSdk::AdSimulation::SetAdsMode(Engine::AdSdk::AdsMode::Simulated);
        Engine::Cloud::CloudApp::SetDependencyStatusForTests(std::nullopt);
        Engine::Resources::Unregister("FullScreenAdsFake");
        Engine::Resources::Unregister("BannerAdsFake");
        Engine::Resources::Unregister(HalvekSettings::kResourcePath);
        // The constructor leaves the log switch and the time scale alone, but a test may change
        // them, and the change would carry over into the next test.
        Engine::Log::SetEnabled(true);
        Engine::Time::SetTimeScale(1.0f);
    }

    static Halvek::RemoteService::ApiInfor DefaultApi() {
        Halvek::RemoteService::ApiInfor api;
        api.IsEnableDebug = true;
        api.InterstitialInterval = 30.0f;
        api.DirectInterstitialInterval = 20.0f;
        return api;
    }

    // Starts everything (one frame of a quarter second, so game time stays on exact binary
    // fractions) and replaces the tracking sinks with recorders.
    // The ads initialise once the remote records are read: frames of no time pass until then
    // (the remote worker does real file work, bounded in real time).
    void Start() {
        test.Step(1, 0.25);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!Halvek::RemoteService::RemoteConfigManager::IsGetDataCompleted() &&
               std::chrono::steady_clock::now() < deadline) {
            test.Step(1, 0.0);
            std::this_thread::yield();
        }
        test.Step(1, 0.0);
        tracking->Analytics = {mainSink};
        tracking->LimitedAnalytics = {limitedSink};
    }

    API* api() { return api_; }

    // Declared first, so it exists before the constructor body builds objects in it and is
    // destroyed after the other members. The raw pointers below own nothing and are valid only
    // while this world lives.
    Engine::Testing::TestWorld test;
    Halvek::RemoteService::RemoteConfigManager* remote = nullptr;
    Halvek::Analytics::TrackingManager* tracking = nullptr;
    GameData* data = nullptr;
    TestAdapter* adapter = nullptr;
    std::shared_ptr<AnalyticsTest::RecordingSink> mainSink =
        std::make_shared<AnalyticsTest::RecordingSink>("main");
    std::shared_ptr<AnalyticsTest::RecordingSink> limitedSink =
        std::make_shared<AnalyticsTest::RecordingSink>("limited");

private:
    API* api_ = nullptr;
};

// Records the answers of ad requests.
struct Answers {
    // An empty list means no answer yet, and a request answered twice would show as an extra
    // entry.
    std::vector<bool> values;
    // The callback holds this object's address, so the object must stay alive and in place until
    // the last answer.
    AdsCallback Callback() {
        return [this](bool value) { values.push_back(value); };
    }
};

}  // namespace AdsTest
