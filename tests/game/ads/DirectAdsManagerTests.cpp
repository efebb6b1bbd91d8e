#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "NetworkTestSupport.h"
#include "engine/Core/Time.h"
#include "game/ads/DirectAdsManager.h"

namespace {

using namespace Halvek::Analytics::AnalyticID;
using AdsTest::AdsFixture;
using AdsTest::Answers;
using AdsTest::NoPacing;
using AdsTest::Pump;
using Engine::AdSdk::AdFormat;
using Engine::AdSdk::AdSimulation;
using Engine::AdSdk::SimulationSettings;

// The direct adapter as the facade's main adapter, on the simulated network.
struct DirectAds {
    explicit DirectAds(SimulationSettings network = AdsTest::QuickNetwork())
        : ads(/*device=*/true, NoPacing()) {
        AdSimulation::Get().SetAllSettings(network);
        ads.api()->halvekSettings = AdsTest::NetworkSettings(MediationType::DirectNetwork);
        {
            Engine::World::BuildScope scope(ads.test.world());
            direct = Engine::GameObject::Create("Direct")->AddComponent<DirectAdsManager>();
        }
        ads.api()->adsManager = direct;
        ads.Start();
    }

    int EventCount(const std::string& name, const std::string& key) const {
        int count = 0;
        for (const auto& event : ads.mainSink->received) {
            if (event.name == name && !event.parameters.empty() &&
                event.parameters.front().first == key) {
                ++count;
            }
        }
        return count;
    }

    AdsFixture ads;
    DirectAdsManager* direct = nullptr;
};

TEST(DirectAdsManager, BackOffDoublesUpToItsCap) {
    const std::vector<std::pair<int, double>> inter = {{1, 2}, {2, 4}, {5, 32}, {6, 64}, {9, 64}};
    for (const auto& [attempts, seconds] : inter) {
        EXPECT_EQ(DirectAdsManager::BackOffSeconds(attempts, DirectAdsManager::kInterMaxExponent),
                  seconds)
            << attempts;
    }
    EXPECT_EQ(DirectAdsManager::BackOffSeconds(4, DirectAdsManager::kRewardMaxExponent), 16.0);
    EXPECT_EQ(DirectAdsManager::BackOffSeconds(7, DirectAdsManager::kRewardMaxExponent), 16.0);
}

// Every load fails: the cascade tries the four ids one second apart, then backs off on the first
// id (2, 4, 8 ... s), and again steps through the ids. The waits are measured between failed
// answers, which come one frame (plus the hand-over to the main thread) after each request.
TEST(DirectAdsManager, FailingLoadsCascadeThroughTheIdsAndBackOff) {
    struct Case {
        const char* name;
        AdFormat format;
        std::vector<double> waits;
    };
    const std::vector<Case> cases = {
        {"interstitial", AdFormat::Interstitial, {1, 1,  1, 2, 1, 1,  1, 4, 1, 1,  1, 8, 1, 1,
                                                  1, 16, 1, 1, 1, 32, 1, 1, 1, 64, 1, 1, 1, 64}},
        {"rewarded", AdFormat::Rewarded, {1, 1, 1, 2, 1, 1,  1, 4, 1, 1,
                                          1, 8, 1, 1, 1, 16, 1, 1, 1, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulationSettings failing = AdsTest::QuickNetwork();
        failing.fillRate = 0.0;
        DirectAds ads;
        AdSimulation::Get().SetSettings(c.format, failing);
        const bool inter = c.format == AdFormat::Interstitial;
        auto state = [&] {
            return inter ? std::pair(ads.direct->currentInterIndexID, ads.direct->retryAttempt)
                         : std::pair(ads.direct->currentRewardIndexID, ads.direct->retryAttempt2);
        };
        std::vector<double> failures;
        std::vector<std::pair<int, int>> states;
        auto last = state();
        double total = 0.0;
        for (double wait : c.waits) {
            total += wait + 0.5;
        }
        Pump(ads.ads.test, total, 0.05, [&] {
            if (state() != last) {
                last = state();
                failures.push_back(Engine::Time::realtimeAsDouble());
                states.push_back(last);
            }
        });
        ASSERT_GE(failures.size(), c.waits.size() + 1);
        for (std::size_t i = 0; i < c.waits.size(); ++i) {
            const double waited = failures[i + 1] - failures[i];
            EXPECT_GE(waited, c.waits[i] - 1e-6) << "wait " << i;
            EXPECT_LE(waited, c.waits[i] + 0.3) << "wait " << i;
        }
        // Index and attempt after each failure: 1, 2, 3, then back to 0 with one more attempt.
        EXPECT_EQ(states[0], std::pair(1, 0));
        EXPECT_EQ(states[2], std::pair(3, 0));
        EXPECT_EQ(states[3], std::pair(0, 1));
        EXPECT_EQ(states[7], std::pair(0, 2));
        EXPECT_EQ(ads.EventCount(inter ? "InterstitialAd" : "RewardVideoAd", "AdLoadFailed"),
                  static_cast<int>(failures.size()));

        // A load that fills ends the cascade: index and attempts start over.
        AdSimulation::Get().SetSettings(c.format, AdsTest::QuickNetwork());
        Pump(ads.ads.test, inter ? 66.0 : 18.0);
        EXPECT_EQ(state(), std::pair(0, 0));
        EXPECT_TRUE(inter ? ads.direct->interstitial != nullptr : ads.direct->IsRewardAdReady());
    }
}

// A request that finds no ad answers false at once and runs the cascade (the next id after 1 s).
TEST(DirectAdsManager, ARequestWithoutAnAdAnswersFalseAndReloads) {
    SimulationSettings never = AdsTest::QuickNetwork();
    never.loadLatency = 1e6;
    DirectAds ads(never);
    Pump(ads.ads.test, 0.5);
    Answers answers;
    ads.ads.api()->ShowFull(answers.Callback(), LocationTracking::victory_popup);
    EXPECT_EQ(answers.values, std::vector<bool>{false});
    EXPECT_EQ(ads.direct->currentInterIndexID, 1);
    EXPECT_EQ(ads.EventCount("InterstitialAd", "AdRequest"), 1);
    AdsTest::ExpectGameFree(*ads.ads.api());
}

// A shown interstitial freezes and mutes nothing by itself, answers true when it closes, and
// reports its paid impression; each callback reached the adapter on the main thread.
TEST(DirectAdsManager, InterstitialShowsClosesAndReportsItsRevenue) {
    const std::thread::id mainThread = std::this_thread::get_id();
    Engine::AdSdk::Attribution::ClearRecords();
    DirectAds ads;
    ads.ads.data->SetCurrentLevel(4);
    Pump(ads.ads.test, 0.5);
    ASSERT_TRUE(ads.direct->IsInterAdReady());
    // The impression and close handlers move the app-open clock; they run on this thread.
    std::vector<bool> onMainThread;
    const Engine::Event<>::Listener watch(
        [&] { onMainThread.push_back(std::this_thread::get_id() == mainThread); });
    AdsManager::OnAppOpenClockReset.Add(watch);
    Answers answers;
    ads.ads.api()->ShowFull(answers.Callback(), LocationTracking::victory_popup);
    Pump(ads.ads.test, 0.5);
    EXPECT_TRUE(AdSimulation::Get().fullScreenShowing());
    EXPECT_EQ(Engine::AudioListener::volume(), 0.0f) << "muted while the ad is up";
    EXPECT_TRUE(answers.values.empty());
    Pump(ads.ads.test, 2.5);
    EXPECT_EQ(answers.values, std::vector<bool>{true});
    AdsTest::ExpectGameFree(*ads.ads.api());
    AdsManager::OnAppOpenClockReset.Remove(watch);
    EXPECT_EQ(onMainThread, (std::vector<bool>{true, true}));

    const auto events = AnalyticsTest::WrittenEvents(ads.ads.test.dataFolder());
    int revenue = 0;
    for (const auto& event : events) {
        if (event["name"] == "ad_revenue_sdk" && event["params"]["ad_format"] == "interstitial") {
            ++revenue;
            EXPECT_EQ(event["params"]["level"], "5");
            EXPECT_EQ(event["params"]["ad_platform"], "direct");
            EXPECT_DOUBLE_EQ(event["params"]["value"].get<double>(), 0.002);
        }
    }
    EXPECT_EQ(revenue, 1);
    EXPECT_TRUE(Engine::AdSdk::Attribution::records().empty())
        << "only app-open ads of the direct network go to the attribution service";
}

// The rewarded video is always loaded again after it closed; a video closed before its reward
// answers false.
TEST(DirectAdsManager, RewardedVideoAnswersByTheRewardAndReloads) {
    DirectAds ads;
    Pump(ads.ads.test, 0.5);
    ASSERT_TRUE(ads.direct->IsRewardAdReady());
    Answers answers;
    ads.ads.api()->ShowReward(answers.Callback(), LocationTracking::x2_reward_victory);
    Pump(ads.ads.test, 3.0);
    EXPECT_EQ(answers.values, std::vector<bool>{true});
    EXPECT_TRUE(ads.direct->IsRewardAdReady()) << "a fresh video was loaded";

    ads.ads.api()->ShowReward(answers.Callback(), LocationTracking::x2_reward_victory);
    Pump(ads.ads.test, 0.6);
    AdSimulation::Get().CloseFullScreenAd();  // after 0.5 s of 1 s needed
    Pump(ads.ads.test, 1.0);
    EXPECT_EQ(answers.values, (std::vector<bool>{true, false}));
    AdsTest::ExpectGameFree(*ads.ads.api());
}

// The banner is built when shown, at the top only for Top; a failed load rebuilds it at once.
TEST(DirectAdsManager, BannerIsBuiltWhenShownAndRebuiltAfterAFailure) {
    DirectAds ads;
    Pump(ads.ads.test, 0.5);
    ads.ads.api()->ShowBanner(BannerPosition::TopLeft, LocationTracking::splash);
    Pump(ads.ads.test, 0.2);
    ASSERT_TRUE(ads.direct->bannerView);
    EXPECT_EQ(ads.direct->bannerView->position(), Engine::AdSdk::AdPosition::Bottom);
    EXPECT_TRUE(ads.direct->isShowingBanner);
    ads.ads.api()->ShowBanner(BannerPosition::Top, LocationTracking::splash);
    EXPECT_EQ(ads.direct->bannerView->position(), Engine::AdSdk::AdPosition::Top);

    SimulationSettings failing = AdsTest::QuickNetwork();
    failing.fillRate = 0.0;
    AdSimulation::Get().SetSettings(AdFormat::Banner, failing);
    const auto first = ads.direct->bannerView;
    ads.ads.api()->ShowBanner(BannerPosition::Bottom, LocationTracking::splash);
    Pump(ads.ads.test, 0.3);
    EXPECT_NE(ads.direct->bannerView, first);
    EXPECT_GE(ads.EventCount("BannerAd", "AdLoadFailed"), 2);

    ads.ads.api()->HideBanner();
    EXPECT_FALSE(ads.direct->isShowingBanner);
    EXPECT_FALSE(API::IsBannerShowing);
}

}  // namespace
