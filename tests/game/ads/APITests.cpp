/*
 * Drives the ads facade frame by frame in a small test world and checks simulated ads, start-up,
 * device requests, the store review and the loading overlay. A test builds the fixture, adjusts
 * the records or fields that start-up reads, calls Start, then makes a request and advances time
 * by chosen steps until a wait has ended. Request callbacks write their answers into Answers,
 * while Posted gathers events sent through the dispatcher, so an empty list means that nothing was
 * reported. The ads mode, log switch and time scale are global; the fixture's destructor puts them
 * back for the next test.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Cloud/Messaging.h"
#include "engine/Core/Time.h"
#include "engine/Platform/StoreReview.h"
#include "game/Canvas/TimeManager.h"
#include "game/core/EventDispatcher.h"

namespace {

using namespace Halvek::Analytics::AnalyticID;
using AdsTest::AdsFixture;
using AdsTest::Answers;
using Halvek::EventDispatcher;
using Halvek::EventID;

// Collects what the hub posts for one event.
struct Posted {
    // The callback's initializer runs before this body, so it is ready to register. It captures
    // this, so the object has to stay where it was built, and the destructor unregisters it before
    // payloads goes away.
    explicit Posted(EventID event) : id(event) { EventDispatcher::RegisterListener(id, callback); }
    ~Posted() { EventDispatcher::RemoveListener(id, callback); }
    EventID id;
    std::vector<std::any> payloads;
    Halvek::EventCallback callback = [this](Engine::Component*, const std::any& payload) {
        payloads.push_back(payload);
    };
};

// The simulated interstitial: the overlay flashes for 0.1 s of real time, then the panel freezes
// the game, mutes it and counts six real seconds down before it can be closed; closing restores
// the time scale it found.
TEST(APISimulatedAds, InterstitialCountsDownFrozenAndRestoresTheTimeScale) {
    AdsFixture ads;
    Engine::GameObject::Create("TimeManager")->AddComponent<TimeManager>();
    ads.Start();
    Engine::Time::SetTimeScale(0.5f);
    Answers answers;
    ads.api()->ShowFull(answers.Callback(), LocationTracking::victory_popup);
    EXPECT_TRUE(ads.api()->loadingActive());
    EXPECT_EQ(ads.api()->loadingCaption(), API::kLoadingCaption);
    // Real time since the request is 0.05 s here and 0.11 s after the next step, so the two checks
    // stand on either side of the 0.1 s overlay.
    ads.test.Step(1, 0.05);
    EXPECT_FALSE(ads.api()->fullScreenAdsFake) << "not before the 0.1 s overlay";
    ads.test.Step(1, 0.06);
    ASSERT_TRUE(ads.api()->fullScreenAdsFake);
    AdsFake& fake = *ads.api()->fullScreenAdsFake;
    EXPECT_FALSE(ads.api()->loadingActive());
    EXPECT_EQ(fake.gameObject()->transform()->parent()->gameObject()->name(), "Canvas");
    EXPECT_EQ(fake.title(), "Interstitial Ads");
    EXPECT_EQ(fake.time(), "6");
    EXPECT_EQ(fake.timeFontSize(), 150);
    EXPECT_FALSE(fake.closeButtonShown());
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(Engine::AudioListener::volume(), 0.0f);
    EXPECT_TRUE(ads.test.log().Contains(Engine::LogLevel::Info, "Timescale : 0"));

    // After 5.9 of the six seconds a fraction is still left and the label reads 1, not 0. The
    // later 0.2 s carries the countdown past its end.
    ads.test.RunFor(5.9, 0.1);
    EXPECT_EQ(fake.time(), "1");
    fake.OnCloseButton();
    EXPECT_TRUE(answers.values.empty()) << "the close button is hidden during the countdown";
    ads.test.RunFor(0.2, 0.1);
    EXPECT_EQ(fake.time(), "SUCCESSFULLY");
    EXPECT_EQ(fake.timeFontSize(), 50);
    EXPECT_TRUE(fake.closeButtonShown());
    fake.OnCloseButton();
    EXPECT_EQ(answers.values, std::vector<bool>{true});
    // Closing only deactivates the panel's object, which is why the reference taken earlier can
    // still be read here.
    EXPECT_FALSE(fake.gameObject()->activeSelf());
    EXPECT_EQ(Engine::AudioListener::volume(), 1.0f);
    EXPECT_EQ(Engine::Time::timeScale(), 0.5f) << "the saved scale, not 1";

    Answers paced;
    ads.api()->ShowFull(paced.Callback(), LocationTracking::victory_popup);
    // No frame runs between the request and this check: a refusal is answered inside ShowFull
    // itself, before any overlay or panel.
    EXPECT_EQ(paced.values, std::vector<bool>{false}) << "within 30 s of the last one";
}

TEST(APISimulatedAds, RewardedPaysOnlyAfterItsCloseAndHoldsBackInterstitials) {
    AdsFixture ads;
    ads.Start();
    // This has to come before the reward. Otherwise the ShowFull at the end would be the first
    // check, and its answer would say nothing about the pacing clock.
    ASSERT_TRUE(ads.adapter->CanShowFull()) << "the first check of the process, spent here";
    Posted toasts(EventID::ShowToast);
    Posted updates(EventID::UpdateData);
    Answers answers;
    ads.api()->ShowReward(answers.Callback(), LocationTracking::x2_reward_victory);
    // The overlay takes 0.1 s and the countdown eight, so the close button is due at about 8.1 s
    // and 8.2 s leaves one step to spare.
    ads.test.RunFor(8.2, 0.1);
    AdsFake& fake = *ads.api()->fullScreenAdsFake;
    EXPECT_EQ(fake.title(), "Reward Ads");
    EXPECT_TRUE(fake.closeButtonShown()) << "after eight real seconds";
    EXPECT_TRUE(answers.values.empty());
    fake.OnCloseButton();
    EXPECT_EQ(answers.values, std::vector<bool>{true});
    ASSERT_EQ(toasts.payloads.size(), 1u);
    // any_cast needs the exact stored type, so the toast key must be posted as a std::string; a
    // plain character pointer would throw here.
    EXPECT_EQ(std::any_cast<std::string>(toasts.payloads[0]), "toast.success_reward");
    EXPECT_EQ(updates.payloads.size(), 1u);

    Answers inter;
    ads.api()->ShowFull(inter.Callback(), LocationTracking::close_victory_popup);
    EXPECT_EQ(inter.values, std::vector<bool>{false}) << "the video reset the pacing clock";
}

TEST(APISimulatedAds, ARequestWhileOneIsUpIsNotAnswered) {
    AdsFixture ads;
    ads.Start();
    ads.api()->fakeAppOpenWaitingTime = 0;
    Answers first;
    Answers second;
    ads.api()->ShowAdsFake(AdsType::app_open, first.Callback());
    ads.test.RunFor(0.2, 0.1);
    EXPECT_EQ(ads.api()->fullScreenAdsFake->title(), "Appopen Ads");
    EXPECT_TRUE(ads.api()->fullScreenAdsFake->closeButtonShown()) << "no waiting time";
    ads.api()->ShowAdsFake(AdsType::app_open, second.Callback());
    // This is long enough for a second overlay to run out, so the close below would meet a second
    // panel if the request had been queued or had replaced the first.
    ads.test.RunFor(0.2, 0.1);
    ads.api()->fullScreenAdsFake->OnCloseButton();
    EXPECT_EQ(first.values, std::vector<bool>{true});
    EXPECT_TRUE(second.values.empty());
}

// Start: 60 fps, the overlay hidden, the first-launch flag, and a bottom banner one real second
// later that neither freezes nor mutes.
TEST(APIStart, SetsTheFrameRateMarksTheFirstLaunchAndShowsTheBannerASecondLater) {
    AdsFixture ads;
    Posted banner(EventID::BannerShowing);
    ads.Start();
    EXPECT_EQ(Engine::Time::targetFrameRate(), 60);
    EXPECT_FALSE(ads.api()->loadingActive());
    EXPECT_TRUE(API::isFirstOpenTime);
    EXPECT_TRUE(API::FirstOpen());
    EXPECT_EQ(ads.adapter->inits, 1);
    EXPECT_TRUE(ads.api()->finishSetData);

    ads.test.RunFor(0.9, 0.1);  // real time 1.15 s; the wait began at 0.25 s
    EXPECT_FALSE(ads.api()->bannerAdsFake);
    // Real time is now about 1.35 s, past the 1.25 s at which the banner is due.
    ads.test.RunFor(0.2, 0.1);
    ASSERT_TRUE(ads.api()->bannerAdsFake);
    EXPECT_EQ(ads.api()->bannerAdsFake->title(), "Banner Ads");
    EXPECT_TRUE(API::IsBannerShowing);
    ASSERT_EQ(banner.payloads.size(), 1u);
    EXPECT_TRUE(std::any_cast<bool>(banner.payloads[0]));
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Engine::AudioListener::volume(), 1.0f);

    ads.api()->HideBanner();
    EXPECT_FALSE(ads.api()->bannerAdsFake->gameObject()->activeSelf());
    EXPECT_FALSE(API::IsBannerShowing);
    // Hiding posts its own event with false. Without it, the last payload would still be the true
    // from showing.
    EXPECT_FALSE(std::any_cast<bool>(banner.payloads.back()));
}

TEST(APIStart, ConsentPendingLeavesTheAdsUninitialisedForTheRun) {
    Halvek::RemoteService::ApiInfor api = AdsFixture::DefaultApi();
    api.UseGDPR = true;
    {
        // The inner scope destroys this fixture before the next is built. Both register resources
        // under the same names, and a destructor running later would unregister those of the
        // second.
        AdsFixture ads(false, api);
        ads.Start();
        EXPECT_TRUE(API::CanShowGDPR());
        EXPECT_EQ(ads.adapter->inits, 0);
        EXPECT_FALSE(ads.api()->finishSetData);
    }
    AdsFixture later(false, api);
    // Must be set before Start, because the decision to initialise the adapter is taken during it.
    later.data->SetGDPRShowed(true);  // the consent popup of an earlier launch
    later.Start();
    EXPECT_EQ(later.adapter->inits, 1);
}

// Once the remote data is read: push events are forwarded and the log follows IsEnableDebug.
TEST(APIStart, ForwardsPushEventsAndSetsTheLogOnceTheRemoteDataIsRead) {
    Halvek::RemoteService::ApiInfor api = AdsFixture::DefaultApi();
    // Changed before the fixture is built, since its constructor copies the record into the remote
    // defaults.
    api.IsEnableDebug = false;
    AdsFixture ads(false, api);
    std::vector<std::string> tokens;
    std::vector<std::string> messages;
    ads.api()->EventOnTokenReceived += [&](const std::string& token) { tokens.push_back(token); };
    ads.api()->EventOnMessageReceived +=
        [&](const Engine::Cloud::Message& message) { messages.push_back(message.body); };
    ads.Start();
    // The fixture's Start stops waiting after ten seconds without failing, so this loop turns a
    // remote read that never completes into a test failure.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Halvek::RemoteService::RemoteConfigManager::IsGetDataCompleted()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        ads.test.Step();
    }
    ads.test.Step(2);
    EXPECT_FALSE(Engine::Log::IsEnabled());
    Engine::Log::SetEnabled(true);
    Engine::Cloud::Messaging::Instance().InjectMessage({"sender", "m1", {}, "Hi", "Come back"});
    ads.test.Step();
    EXPECT_EQ(messages, std::vector<std::string>{"Come back"});
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(ads.api()->PushToken, tokens[0]);
    EXPECT_EQ(tokens[0], Engine::Cloud::Messaging::Instance().token());
}

TEST(APIDevice, RequestsGoThroughTheMainAdapterAndWithoutOneAnswerFalse) {
    AdsFixture ads(/*device=*/true);
    ads.Start();
    EXPECT_FALSE(API::IsEditor());
    EXPECT_FALSE(ads.api()->IsRewardLoaded());
    ads.adapter->rewardReady = true;
    EXPECT_TRUE(ads.api()->IsRewardLoaded());
    ads.test.Step(70);
    EXPECT_FALSE(ads.api()->bannerAdsFake) << "no simulated banner on a device";

    // From here the two requests differ: an interstitial still answers false within the call,
    // while a reward callback is never run, so its caller cannot count on an answer.
    ads.api()->adsManager = nullptr;
    Answers inter;
    Answers reward;
    ads.api()->ShowFull(inter.Callback(), LocationTracking::victory_popup);
    ads.api()->ShowReward(reward.Callback(), LocationTracking::spin_ads);
    EXPECT_EQ(inter.values, std::vector<bool>{false});
    EXPECT_TRUE(reward.values.empty()) << "a rewarded request without an adapter does nothing";
}

TEST(APIStore, ReviewIsAskedOnceUnlessRatedOrAtLevelOne) {
    AdsFixture ads;
    ads.Start();
    Engine::StoreReview::ResetCounts();
    ads.data->SetCurrentLevel(1);
    ads.api()->RequestReview();
    ads.test.Step(3);
    EXPECT_EQ(Engine::StoreReview::requestCount(), 0);

    ads.data->SetCurrentLevel(3);
    ads.api()->RequestReview();
    ads.test.Step(3);
    EXPECT_EQ(Engine::StoreReview::requestCount(), 1);
    EXPECT_EQ(Engine::StoreReview::launchCount(), 1);
    EXPECT_TRUE(ads.data->Rated());
    // The request at level 3 marked the player as rated, and that flag alone keeps the count at 1
    // here, as the level still allows a review.
    ads.api()->RequestReview();
    ads.test.Step(3);
    EXPECT_EQ(Engine::StoreReview::requestCount(), 1);
}

TEST(APILoading, DisableLoadingWithTimeKeepsOnlyTheNewestRequest) {
    AdsFixture ads;
    ads.Start();
    ads.api()->ActiveLoading(true, "Selling...");
    EXPECT_TRUE(ads.api()->loadingObj->activeSelf());
    EXPECT_EQ(ads.api()->loadingCaption(), "Selling...");
    ads.api()->DisableLoadingWithTime(1.0f);
    ads.test.RunFor(0.5, 0.25);
    // The first request would end at 1.0 s; this one, made at 0.5 s, moves the end to 1.5 s. The
    // checks at 1.25 s and 1.75 s fall on either side of it.
    ads.api()->DisableLoadingWithTime(1.0f);
    ads.test.RunFor(0.75, 0.25);
    EXPECT_TRUE(ads.api()->loadingActive()) << "the first request was replaced";
    ads.test.RunFor(0.5, 0.25);
    EXPECT_FALSE(ads.api()->loadingActive());
    EXPECT_FALSE(ads.api()->loadingObj->activeSelf());

    int calls = 0;
    ads.api()->ShowLoading([&] { ++calls; });
    Engine::Time::SetTimeScale(0.0f);  // the flash runs on real time
    ads.test.RunFor(0.1, 0.05);
    ads.test.Step(1, 0.05);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ads.api()->loadingActive());
}

}  // namespace
