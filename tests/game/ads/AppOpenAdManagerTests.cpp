#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "NetworkTestSupport.h"
#include "engine/Core/Time.h"
#include "engine/Platform/Application.h"
#include "game/Canvas/CanvasServiceHooks.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/ads/DirectAdsManager.h"

namespace {

using AdsTest::AdsFixture;
using AdsTest::Pump;
using Engine::AdSdk::AdFormat;
using Engine::AdSdk::AdSimulation;
using Engine::AdSdk::SimulationSettings;

// The facade with the test adapter and the app-open ads beside it (the mediation platform is the
// main network, so the app-open ads start the direct network themselves).
struct AppOpenAds {
    explicit AppOpenAds(SimulationSettings network, bool splash = false) : ads(/*device=*/true) {
        AdSimulation::Get().SetAllSettings(network);
        ads.api()->halvekSettings = AdsTest::NetworkSettings();
        {
            Engine::World::BuildScope scope(ads.test.world());
            appOpen =
                Engine::GameObject::Create("AppOpenAdManager")->AddComponent<AppOpenAdManager>();
        }
        ads.Start();
        if (splash) {  // the splash closes the launch window 0.1 s after it starts
            CallHook(CanvasServiceHooks::closeAppOpenLaunchWindow);
        }
    }
    ~AppOpenAds() { CanvasServiceHooks::Reset(); }

    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& event : ads.mainSink->received) {
            names.push_back(event.name);
        }
        return names;
    }
    bool Sent(const std::string& name) const {
        const auto names = Events();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    void ReturnToTheGame() {
        Engine::Application::NotifyFocus(false);
        Engine::Application::NotifyFocus(true);
    }

    AdsFixture ads;
    AppOpenAdManager* appOpen = nullptr;
};

SimulationSettings Network(double latency) {
    SimulationSettings network = AdsTest::QuickNetwork();
    network.loadLatency = latency;
    return network;
}

// An ad that arrives 3 s after launch is the launch ad while the window is open; behind the
// splash (which closes the window) it waits for the next return to the game.
TEST(AppOpenAdManager, AnAdLoadedThreeSecondsInShowsOnlyWhileTheLaunchWindowIsOpen) {
    {
        AppOpenAds ads(Network(3.0));
        Pump(ads.ads.test, 3.5);
        ASSERT_TRUE(AdSimulation::Get().fullScreenShowing()) << "the launch ad";
        EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
        EXPECT_EQ(Engine::AudioListener::volume(), 0.0f);
        for (const char* name :
             {"app_open_ads_loaded", "AppOpen_Impression", "app_open_ads", "app_open_ads_d0"}) {
            EXPECT_TRUE(ads.Sent(name)) << name;
        }
        Pump(ads.ads.test, 2.5);
        AdsTest::ExpectGameFree(*ads.ads.api());
        EXPECT_EQ(ads.appOpen->appOpenPlacement, AppOpenPlacement::app_open_resume);
        EXPECT_FALSE(ads.appOpen->isShowAdsOpen);
    }
    AppOpenAds ads(Network(3.0), /*splash=*/true);
    Pump(ads.ads.test, 3.5);
    EXPECT_TRUE(ads.appOpen->IsAdAvailable());
    EXPECT_FALSE(AdSimulation::Get().fullScreenShowing());
    EXPECT_FALSE(ads.Sent("app_open_ads_loaded"));
    ads.ReturnToTheGame();
    Pump(ads.ads.test, 0.2);
    EXPECT_TRUE(AdSimulation::Get().fullScreenShowing()) << "shown on return";
}

// No app-open ad within 10 s of game time after another full-screen ad: returning 5 s after an
// interstitial closed shows none, returning 11 s after does.
TEST(AppOpenAdManager, ReturningSoonAfterAnotherAdShowsNone) {
    AppOpenAds ads(Network(0.0), /*splash=*/true);
    Pump(ads.ads.test, 0.5);
    ASSERT_TRUE(ads.appOpen->IsAdAvailable());
    ads.ads.adapter->InterAdImpressionEvent();
    ads.ads.adapter->InterAdCloseEvent();
    Pump(ads.ads.test, 5.0);
    ads.ReturnToTheGame();
    Pump(ads.ads.test, 0.2);
    EXPECT_FALSE(AdSimulation::Get().fullScreenShowing());
    Pump(ads.ads.test, 5.8);
    ads.ReturnToTheGame();
    Pump(ads.ads.test, 0.2);
    EXPECT_TRUE(AdSimulation::Get().fullScreenShowing());
}

// A failed display restores the game and loads another ad, which the next return shows.
TEST(AppOpenAdManager, AFailedDisplayLeavesTheManagerReadyForTheNextAd) {
    SimulationSettings failing = Network(0.0);
    failing.failDisplay = true;
    AppOpenAds ads(failing, /*splash=*/true);
    Pump(ads.ads.test, 0.5);
    ads.ReturnToTheGame();
    Pump(ads.ads.test, 0.3);
    EXPECT_TRUE(ads.ads.test.log().Contains(Engine::LogLevel::Info,
                                            "AppOpenAdManager: Failed to present the ad"));
    EXPECT_FALSE(ads.appOpen->isShowAdsOpen);
    AdsTest::ExpectGameFree(*ads.ads.api());
    EXPECT_TRUE(ads.appOpen->IsAdAvailable()) << "a fresh ad was loaded";
    EXPECT_EQ(ads.appOpen->appOpenPlacement, AppOpenPlacement::app_open_ads);

    AdSimulation::Get().SetSettings(AdFormat::AppOpen, Network(0.0));
    Pump(ads.ads.test, 10.0);  // the failed show set the clock
    ads.ReturnToTheGame();
    Pump(ads.ads.test, 0.2);
    EXPECT_TRUE(AdSimulation::Get().fullScreenShowing());
}

// Failed loads step through the ids at once, then start over after 0.2 s of real time.
TEST(AppOpenAdManager, FailedLoadsStepThroughTheIdsAndStartOver) {
    SimulationSettings failing = Network(0.0);
    failing.fillRate = 0.0;
    AppOpenAds ads(failing, /*splash=*/true);
    std::vector<std::pair<double, int>> failures;  // real time, index after the failure
    int lastFailures = 0;
    Pump(ads.ads.test, 1.0, 0.02, [&] {
        const auto names = ads.Events();
        const int count = static_cast<int>(
            std::count(names.begin(), names.end(), std::string("app_open_ads_loadfailed")));
        for (; lastFailures < count; ++lastFailures) {
            failures.emplace_back(Engine::Time::realtimeAsDouble(), ads.appOpen->indexAdsOpen);
        }
    });
    ASSERT_GE(failures.size(), 6u);
    // Three ids a frame or two apart, then a pause of 0.2 s before the first id again.
    EXPECT_LT(failures[1].first - failures[0].first, 0.1);
    EXPECT_LT(failures[2].first - failures[1].first, 0.1);
    EXPECT_GE(failures[3].first - failures[2].first, 0.2);
    EXPECT_LT(failures[3].first - failures[2].first, 0.3);
    EXPECT_EQ(failures[0].second, 1);
    EXPECT_EQ(failures[3].second, 1);
    EXPECT_TRUE(ads.ads.test.log().Contains(
        Engine::LogLevel::Info, "AppOpenAdManager: No ads found for placement: app_open_ads"));
    AdsTest::ExpectGameFree(*ads.ads.api());
}

// With the direct network as the main one, its adapter starts the network and the app-open
// loading; the app-open ads do not start the network a second time.
TEST(AppOpenAdManager, WithTheDirectNetworkItsAdapterStartsTheLoading) {
    AdsFixture ads(/*device=*/true);
    AdSimulation::Get().SetAllSettings(Network(0.0));
    ads.api()->halvekSettings = AdsTest::NetworkSettings(MediationType::DirectNetwork);
    AppOpenAdManager* appOpen = nullptr;
    {
        Engine::World::BuildScope scope(ads.test.world());
        appOpen = Engine::GameObject::Create("AppOpenAdManager")->AddComponent<AppOpenAdManager>();
        ads.api()->adsManager =
            Engine::GameObject::Create("Direct")->AddComponent<DirectAdsManager>();
    }
    ads.Start();
    CallHook(CanvasServiceHooks::closeAppOpenLaunchWindow);
    Pump(ads.test, 0.5);
    EXPECT_TRUE(appOpen->IsAdAvailable());
    int starts = 0;
    for (const auto& line : ads.test.log().Lines()) {
        starts += line.text.find("Direct ad network: initialising") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(starts, 1);
    CanvasServiceHooks::Reset();
}

}  // namespace
