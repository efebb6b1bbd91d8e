#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "AdsTestSupport.h"
#include "engine/AdSdk/AdSimulation.h"
#include "engine/AdSdk/Attribution.h"
#include "engine/AdSdk/DirectNetwork.h"
#include "engine/Audio/AudioSource.h"
#include "game/ads/HalvekSettings.h"

namespace AdsTest {

// Settings with every id the adapters read.
inline std::shared_ptr<const HalvekSettings> NetworkSettings(
    MediationType type = MediationType::MediationA) {
    auto settings = std::make_shared<HalvekSettings>();
    settings->mediationType = type;
    settings->directInterstitialIDs = {"inter-0", "inter-1", "inter-2", "inter-3"};
    settings->directRewardVideoIDs = {"reward-0", "reward-1", "reward-2", "reward-3"};
    settings->directBannerIDs = {"banner-0"};
    settings->directAppOpenIDs = {{AppOpenPlacement::app_open_ads, {"open-0", "open-1", "open-2"}}};
    settings->mediationASdkKey = "key";
    settings->mediationABannerID = "m-banner";
    settings->mediationAInterstitialID = "m-inter";
    settings->mediationARewardVideoID = "m-reward";
    settings->mediationAMRECsID = "m-mrec";
    return settings;
}

// The remote settings with no pause between interstitials, for either adapter.
inline Halvek::RemoteService::ApiInfor NoPacing() {
    Halvek::RemoteService::ApiInfor api = AdsFixture::DefaultApi();
    api.InterstitialInterval = 0.0f;
    api.DirectInterstitialInterval = 0.0f;
    return api;
}

// The simulated networks answer in the next frame, fill every load and close a full-screen ad
// 2 s after it opened (a rewarded one earns its reward after 1 s).
inline Engine::AdSdk::SimulationSettings QuickNetwork() {
    Engine::AdSdk::SimulationSettings settings;
    settings.loadLatency = 0.0;
    settings.showDuration = 2.0;
    settings.rewardAfter = 1.0;
    settings.refreshInterval = 1000.0;
    return settings;
}

// Steps frames of `dt` for `seconds` of real time; after each frame the direct network's
// threads finish what they were handed, so their answers reach the main-thread queue in order.
inline void Pump(Engine::Testing::TestWorld& test, double seconds, double dt = 0.05,
                 const std::function<void()>& afterFrame = {}) {
    const double end = Engine::Time::realtimeAsDouble() + seconds - 1e-9;
    while (Engine::Time::realtimeAsDouble() < end) {
        test.Step(1, dt);
        Engine::AdSdk::DirectNetwork::WaitForCallbacks(std::chrono::seconds(2));
        if (afterFrame) {
            afterFrame();
        }
    }
}

// Nothing of an ad is left on the game: normal speed, sound on, no overlay, no ad on screen.
inline void ExpectGameFree(API& api) {
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Engine::AudioListener::volume(), 1.0f);
    EXPECT_FALSE(api.loadingActive());
    EXPECT_FALSE(Engine::AdSdk::AdSimulation::Get().fullScreenShowing());
}

}  // namespace AdsTest
