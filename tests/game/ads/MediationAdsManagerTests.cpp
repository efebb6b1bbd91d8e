#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetworkTestSupport.h"
#include "engine/AdSdk/MediationPlatform.h"
#include "engine/Core/Time.h"
#include "game/ads/DirectAdsManager.h"
#include "game/ads/MediationAdsManager.h"

namespace {

using namespace Halvek::Analytics::AnalyticID;
using AdsTest::AdsFixture;
using AdsTest::Answers;
using AdsTest::NoPacing;
using AdsTest::Pump;
using Engine::AdSdk::AdFormat;
using Engine::AdSdk::AdSimulation;
using Engine::AdSdk::AdViewPosition;
using Engine::AdSdk::MediationPlatform;
using Engine::AdSdk::SimulationSettings;

// The facade with the adapters an editor wires: the mediation platform's as the main one, the
// direct network's beside it.
struct NetworkAds {
    explicit NetworkAds(SimulationSettings network = AdsTest::QuickNetwork(),
                        std::shared_ptr<const HalvekSettings> settings = AdsTest::NetworkSettings())
        : ads(/*device=*/true, NoPacing()) {
        AdSimulation::Get().SetAllSettings(network);
        ads.api()->halvekSettings = std::move(settings);
        {
            Engine::World::BuildScope scope(ads.test.world());
            Engine::GameObject* adapters = Engine::GameObject::Create("AdsManager");
            direct = adapters->AddComponent<DirectAdsManager>();
            mediation = adapters->AddComponent<MediationAdsManager>();
        }
        ads.api()->adsManager = mediation;
        ads.api()->directManager = direct;
        ads.Start();
    }

    AdsFixture ads;
    DirectAdsManager* direct = nullptr;
    MediationAdsManager* mediation = nullptr;
};

TEST(MediationAdsManager, BannerPositionsMapToThePlatformsPlaces) {
    const std::vector<std::pair<BannerPosition, AdViewPosition>> cases = {
        {BannerPosition::Top, AdViewPosition::TopCenter},
        {BannerPosition::Bottom, AdViewPosition::BottomCenter},
        {BannerPosition::TopLeft, AdViewPosition::TopLeft},
        {BannerPosition::TopRight, AdViewPosition::TopRight},
        {BannerPosition::BottomLeft, AdViewPosition::BottomLeft},
        {BannerPosition::BottomRight, AdViewPosition::BottomRight},
        {BannerPosition::Center, AdViewPosition::BottomCenter},
        {static_cast<BannerPosition>(42), AdViewPosition::BottomCenter},
    };
    for (const auto& [position, expected] : cases) {
        EXPECT_EQ(MediationAdsManager::MapPosition(position), expected)
            << static_cast<int>(position);
    }
}

// Without a key nothing starts (an error says so) and requests answer false; an empty unit id
// skips its format with its own message.
TEST(MediationAdsManager, MissingKeyOrIdsAreLoggedAndAnswerFalse) {
    auto noKey = std::make_shared<HalvekSettings>(*AdsTest::NetworkSettings());
    noKey->mediationASdkKey.clear();
    {
        NetworkAds ads(AdsTest::QuickNetwork(), noKey);
        Pump(ads.ads.test, 0.5);
        EXPECT_TRUE(ads.ads.test.log().Contains(Engine::LogLevel::Error, "SDK key is empty"));
        Answers answers;
        ads.ads.api()->ShowFull(answers.Callback(), LocationTracking::victory_popup);
        ads.ads.api()->ShowReward(answers.Callback(), LocationTracking::x2_reward_victory);
        EXPECT_EQ(answers.values, (std::vector<bool>{false, false}));
    }
    auto noIds = std::make_shared<HalvekSettings>(*AdsTest::NetworkSettings());
    noIds->mediationABannerID.clear();
    noIds->mediationAInterstitialID.clear();
    noIds->mediationARewardVideoID.clear();
    NetworkAds ads(AdsTest::QuickNetwork(), noIds);
    Pump(ads.ads.test, 0.5);
    for (const char* message : {"bannerID is empty! Nedd to add your bannerID ",
                                "interstitialID is empty! Nedd to add your interstitialID ",
                                "rewardVideoID is empty! Nedd to add your interstitialID "}) {
        EXPECT_TRUE(ads.ads.test.log().Contains(Engine::LogLevel::Error, message)) << message;
    }
    ads.ads.test.log().Clear();
}

// A banner that fails to load is rebuilt at once; the readiness check reports on the limited
// channel.
TEST(MediationAdsManager, AFailedBannerIsRebuiltAndReadinessIsReported) {
    SimulationSettings failing = AdsTest::QuickNetwork();
    failing.fillRate = 0.0;
    NetworkAds ads;
    AdSimulation::Get().SetSettings(AdFormat::Banner, failing);
    AdSimulation::Get().SetSettings(AdFormat::Interstitial, failing);
    Pump(ads.ads.test, 1.5);
    EXPECT_FALSE(ads.mediation->isShowingBanner);
    int failures = 0;
    for (const auto& event : ads.ads.mainSink->received) {
        if (event.name == "ads" && event.parameters.size() >= 2 &&
            event.parameters[0].second == Halvek::Analytics::TrackingValue(AdsType::banner) &&
            event.parameters[1].second ==
                Halvek::Analytics::TrackingValue(MonetizationState::show_failed)) {
            ++failures;
        }
    }
    EXPECT_GE(failures, 10) << "one rebuild per frame-long load";
    AdSimulation::Get().SetSettings(AdFormat::Banner, AdsTest::QuickNetwork());
    Pump(ads.ads.test, 0.2);
    EXPECT_TRUE(ads.mediation->isShowingBanner);

    EXPECT_FALSE(ads.mediation->IsInterAdReady());
    AdSimulation::Get().SetSettings(AdFormat::Interstitial, AdsTest::QuickNetwork());
    Pump(ads.ads.test, 8.5);  // the shared back-off: 2, 4, 8 s
    EXPECT_TRUE(ads.mediation->IsInterAdReady());
    std::vector<std::string> limited;
    for (const auto& event : ads.ads.limitedSink->received) {
        if (event.name.starts_with("Inter_")) {
            limited.push_back(event.name);
        }
    }
    EXPECT_EQ(limited, (std::vector<std::string>{"Inter_Failed", "Inter_Ready"}));
}

// The medium rectangle moves the banner to the top and back.
TEST(MediationAdsManager, MediumRectangleMovesTheBannerUpAndBack) {
    NetworkAds ads;
    Pump(ads.ads.test, 1.5);  // the facade asks for its bottom banner 1 s after start
    ASSERT_TRUE(MediationPlatform::IsBannerShowing("m-banner"));
    EXPECT_TRUE(ads.mediation->isShowingBanner);
    EXPECT_EQ(MediationPlatform::BannerPosition("m-banner"), AdViewPosition::BottomCenter);
    ads.ads.api()->ShowMRECs();
    EXPECT_EQ(MediationPlatform::BannerPosition("m-banner"), AdViewPosition::TopCenter);
    EXPECT_TRUE(MediationPlatform::IsMRecShowing("m-mrec"));
    ads.ads.api()->HideMrecs();
    EXPECT_EQ(MediationPlatform::BannerPosition("m-banner"), AdViewPosition::BottomCenter);
    EXPECT_FALSE(MediationPlatform::IsMRecShowing("m-mrec"));
    EXPECT_EQ(ads.mediation->mBannerPosition, BannerPosition::Bottom);
}

// Each paid impression goes to analytics (three events) and to the attribution service.
TEST(MediationAdsManager, InterstitialRevenueReachesAnalyticsAndAttribution) {
    Engine::AdSdk::Attribution::ClearRecords();
    NetworkAds ads;
    ads.ads.data->SetCurrentLevel(2);
    Pump(ads.ads.test, 0.5);
    Answers answers;
    ads.ads.api()->ShowFull(answers.Callback(), LocationTracking::victory_popup);
    Pump(ads.ads.test, 3.0);
    EXPECT_EQ(answers.values, std::vector<bool>{true});
    AdsTest::ExpectGameFree(*ads.ads.api());
    EXPECT_TRUE(MediationPlatform::IsInterstitialReady("m-inter")) << "loaded again";

    std::vector<std::string> names;
    for (const auto& event : AnalyticsTest::WrittenEvents(ads.ads.test.dataFolder())) {
        if (event["params"].value("ad_format", "") == "INTER") {
            names.push_back(event["name"]);
            if (event["name"] == "ad_revenue_sdk") {
                EXPECT_EQ(event["params"]["level"], "2");
            }
            EXPECT_EQ(event["params"]["currency"], "USD");
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ad_impression_mediation", "ad_impression",
                                               "ad_revenue_sdk"}));
    bool attributed = false;
    for (const auto& record : Engine::AdSdk::Attribution::records()) {
        if (record.adUnit == "m-inter") {
            attributed = true;
            EXPECT_EQ(record.source, "mediation");
            EXPECT_EQ(record.currency, "USD");
            EXPECT_DOUBLE_EQ(record.amount, 0.002);
        }
    }
    EXPECT_TRUE(attributed);
}

// However the networks misbehave, every request is answered, and afterwards the game runs at
// normal speed with its sound on and no overlay or ad left on screen.
TEST(NetworkAdapters, AMisbehavingNetworkLeavesTheGamePlayable) {
    struct Case {
        const char* name;
        SimulationSettings network;
        std::vector<bool> answers;  // interstitial (main), interstitial (direct), rewarded
    };
    SimulationSettings never = AdsTest::QuickNetwork();
    never.loadLatency = 1e6;
    SimulationSettings failing = AdsTest::QuickNetwork();
    failing.fillRate = 0.0;
    SimulationSettings displayFails = AdsTest::QuickNetwork();
    displayFails.failDisplay = true;
    const std::vector<Case> cases = {
        {"never answers", never, {false, false, false}},
        {"fails every load", failing, {false, false, false}},
        // The shared show-failure handler answers an interstitial request true (the game goes on
        // as after an ad); the direct one and rewarded videos answer false.
        {"fails after a show", displayFails, {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkAds ads(c.network);
        Pump(ads.ads.test, 1.0);
        Answers inter;
        Answers direct;
        Answers reward;
        ads.ads.api()->ShowFull(inter.Callback(), LocationTracking::victory_popup);
        Pump(ads.ads.test, 0.5);
        ads.ads.api()->ShowFullDirect(direct.Callback(), LocationTracking::victory_popup);
        Pump(ads.ads.test, 0.5);
        ads.ads.api()->ShowReward(reward.Callback(), LocationTracking::x2_reward_victory);
        Pump(ads.ads.test, 1.5);
        EXPECT_EQ(inter.values, std::vector<bool>{c.answers[0]});
        EXPECT_EQ(direct.values, std::vector<bool>{c.answers[1]});
        EXPECT_EQ(reward.values, std::vector<bool>{c.answers[2]});
        AdsTest::ExpectGameFree(*ads.ads.api());
        Pump(ads.ads.test, 70.0);  // the retries run out their back-offs without harm
        AdsTest::ExpectGameFree(*ads.ads.api());
    }

    // Answers that come late: nothing is ready at first; once the ads arrive they show.
    SimulationSettings late = AdsTest::QuickNetwork();
    late.loadLatency = 20.0;
    NetworkAds ads(late);
    Pump(ads.ads.test, 1.0);
    Answers answers;
    ads.ads.api()->ShowFull(answers.Callback(), LocationTracking::victory_popup);
    ads.ads.api()->ShowReward(answers.Callback(), LocationTracking::x2_reward_victory);
    EXPECT_EQ(answers.values, (std::vector<bool>{false, false}));
    Pump(ads.ads.test, 21.0);
    ads.ads.api()->ShowFull(answers.Callback(), LocationTracking::victory_popup);
    Pump(ads.ads.test, 3.0);
    ads.ads.api()->ShowReward(answers.Callback(), LocationTracking::x2_reward_victory);
    Pump(ads.ads.test, 3.0);
    EXPECT_EQ(answers.values, (std::vector<bool>{false, false, true, true}));
    AdsTest::ExpectGameFree(*ads.ads.api());
}

// Every rewarded request is answered once, with its own result: one that fails to display
// answers false, and the player tapping again while an earned reward is being confirmed (a
// second request just after the ad closed) neither loses that reward nor answers twice.
TEST(MediationAdsManager, EachRewardedRequestIsAnsweredOnceWithItsOwnResult) {
    NetworkAds ads;
    Pump(ads.ads.test, 1.0);
    SimulationSettings displayFails = AdsTest::QuickNetwork();
    displayFails.failDisplay = true;
    AdSimulation::Get().SetSettings(AdFormat::Rewarded, displayFails);
    ASSERT_TRUE(ads.ads.api()->IsRewardLoaded());
    Answers failed;
    ads.ads.api()->ShowReward(failed.Callback(), LocationTracking::deal_auction);
    Pump(ads.ads.test, 1.0);
    EXPECT_EQ(failed.values, std::vector<bool>{false});
    AdsTest::ExpectGameFree(*ads.ads.api());

    AdSimulation::Get().SetSettings(AdFormat::Rewarded, AdsTest::QuickNetwork());
    Pump(ads.ads.test, 3.0);  // the retry after the failure loads another
    ASSERT_TRUE(ads.ads.api()->IsRewardLoaded());
    Answers earned;
    Answers again;
    ads.ads.api()->ShowReward(earned.Callback(), LocationTracking::deal_auction);
    bool wasShowing = false;
    bool tapped = false;
    Pump(ads.ads.test, 4.0, 0.05, [&] {
        const bool showing = AdSimulation::Get().fullScreenShowing();
        if (wasShowing && !showing && !tapped) {
            tapped = true;  // the first frame after the ad closed
            ads.ads.api()->ShowReward(again.Callback(), LocationTracking::deal_auction);
        }
        wasShowing = showing;
    });
    ASSERT_TRUE(tapped);
    EXPECT_EQ(earned.values, std::vector<bool>{true});
    EXPECT_EQ(again.values.size(), 1u);
    EXPECT_EQ(failed.values, std::vector<bool>{false});
    Pump(ads.ads.test, 5.0);
    AdsTest::ExpectGameFree(*ads.ads.api());
}

}  // namespace
