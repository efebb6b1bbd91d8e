/*
 * Plays the ad network's part and checks how the adapter paces interstitials, answers callers,
 * reports events and retries failed loads. A test builds an AdsFixture in device mode and calls
 * Start before sending requests, since that installs the recording sinks. Requests go in through
 * api() or straight to the adapter's handlers; TestAdapter keeps the callback until the test calls
 * the handler that answers it. Time moves in the frames the test steps, so a delay can be checked
 * just before and just after it falls due.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Core/Time.h"
#include "game/core/EventDispatcher.h"

namespace {

using namespace Halvek::Analytics::AnalyticID;
using AdsTest::AdsFixture;
using AdsTest::Answers;

// Game time passes at the world's time scale; the world steps in quarters of a second, which
// add up exactly, so the deadlines are met on the frame they fall on.
void RunGameTimeTo(Engine::Testing::TestWorld& test, double gameTime) {
    // Game time must be running or this loop would not end, which is why the frozen case below
    // steps with RunFor. It stops on the first frame at or past the target.
    while (Engine::Time::timeAsDouble() < gameTime) {
        test.Step(1, 0.25);
    }
}

TEST(AdsManagerPacing, IntervalOfThirtySecondsOfGameTime) {
    AdsFixture ads(/*device=*/true);
    ads.Start();
    AdsManager& adapter = *ads.adapter;

    RunGameTimeTo(ads.test, 10.0);
    EXPECT_TRUE(adapter.CanShowFull()) << "the first check of the process passes";
    EXPECT_FALSE(adapter.CanShowFull()) << "and is spent: 10 s since launch is short of 30";

    RunGameTimeTo(ads.test, 100.0);
    // The impression at 100 s starts the interval. One frame early, at 129.75 s, the check fails;
    // at exactly 130 s it passes, so the limit itself counts as elapsed.
    adapter.InterAdImpressionEvent();
    adapter.InterAdCloseEvent();  // a close does not move the clock
    RunGameTimeTo(ads.test, 129.75);
    EXPECT_FALSE(adapter.CanShowFull());
    RunGameTimeTo(ads.test, 130.0);
    EXPECT_TRUE(adapter.CanShowFull());

    // A rewarded video watched to the end at 120 s moves the next interstitial to 150 s.
    adapter.ResetTimeShowInterstitial();
    adapter.InterAdImpressionEvent();
    const double impression = Engine::Time::timeAsDouble();
    RunGameTimeTo(ads.test, impression + 20.0);
    Answers answers;
    ads.api()->ShowReward(answers.Callback(), LocationTracking::x2_reward_victory);
    ads.adapter->RewardAdImpressionEvent();
    ads.adapter->RewardAdRewardedEvent();
    ads.adapter->RewardAdCloseEvent();
    ads.test.RunFor(0.5, 0.25);
    ASSERT_EQ(answers.values, std::vector<bool>{true});
    // Taken once the answer has arrived, because the 30 s start over with the reward. Without
    // that, the interstitial's own interval, already 20 s old, would let the next check pass about
    // 10 s from here.
    const double rewarded = Engine::Time::timeAsDouble();
    RunGameTimeTo(ads.test, rewarded + 29.75);
    EXPECT_FALSE(adapter.CanShowFull());
    RunGameTimeTo(ads.test, rewarded + 30.0);
    EXPECT_TRUE(adapter.CanShowFull());

    // Frozen game time does not count.
    adapter.ResetTimeShowInterstitial();
    // At scale 0 the 60 s below pass in real time only, so the interval gains nothing. The
    // fixture's destructor puts the scale back to 1.
    Engine::Time::SetTimeScale(0.0f);
    ads.test.RunFor(60.0, 0.5);
    EXPECT_FALSE(adapter.CanShowFull());
}

TEST(AdsManagerPacing, TheFirstShowFullOnADeviceAnswersFalseBeforeTheInterval) {
    AdsFixture ads(/*device=*/true);
    ads.Start();
    // The adapter's readiness test paces again, as the mediation adapter's does.
    RunGameTimeTo(ads.test, 10.0);
    Answers answers;
    ads.api()->ShowFull(answers.Callback(), LocationTracking::victory_popup);
    // A stored callback shows that the facade's own check let the request through and used up the
    // first pass. TestAdapter stores requests without checking again, so the second check is made
    // by hand on the next line.
    ASSERT_TRUE(ads.adapter->mInterstitialAdCallback) << "the first check passed";
    EXPECT_FALSE(ads.adapter->CanShowFull()) << "the readiness test's check fails at 10 s";
}

// An interstitial mutes and freezes nothing itself but saves the scale; closing restores sound
// and normal speed (not the saved scale) and answers true.
TEST(AdsManagerHandlers, InterstitialLifecycle) {
    AdsFixture ads(/*device=*/true);
    ads.Start();
    Answers answers;
    int appOpenClockResets = 0;
    // Kept in a variable so the same action can be removed below. The event is static and outlives
    // this test, while the action refers to a local counter.
    const Engine::Action countReset = [&] { ++appOpenClockResets; };
    AdsManager::OnAppOpenClockReset += countReset;
    ads.api()->ShowFull(answers.Callback(), LocationTracking::victory_popup, {{"level", "4"}});
    // A scale other than 1 is needed to tell restoring the saved value from setting normal speed;
    // at 1 both would look alike.
    Engine::Time::SetTimeScale(0.5f);
    ads.adapter->InterAdImpressionEvent();
    EXPECT_EQ(Engine::AudioListener::volume(), 0.0f);
    EXPECT_EQ(ads.adapter->currentTimescale, 0.5f);
    ads.adapter->InterAdClickEvent();
    ads.adapter->InterAdCloseEvent();
    AdsManager::OnAppOpenClockReset -= countReset;

    EXPECT_EQ(answers.values, std::vector<bool>{true});
    EXPECT_EQ(Engine::AudioListener::volume(), 1.0f);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(appOpenClockResets, 2) << "impression and close";
    EXPECT_EQ(ads.adapter->interstitialLoads.size(), 1u) << "the close loads the next one";

    std::vector<std::string> main;
    // An ads event carries type, state and location in that order, so at(1) is the state, as in
    // "ads:show_success".
    for (const auto& event : ads.mainSink->received) {
        main.push_back(event.name == "ads" ? "ads:" + event.parameters.at(1).second.Text()
                                           : event.name);
    }
    EXPECT_EQ(main,
              (std::vector<std::string>{"ads:show_success", "Inter_Impression", "Ads_Impression",
                                        "Inter_Click", "Ads_Click", "ads:click", "ads:close"}));
    EXPECT_EQ(ads.mainSink->received[0].parameters.back().first, "level") << "caller's pairs";
    EXPECT_EQ(ads.limitedSink->received.size(), 4u);
    EXPECT_EQ(ads.tracking->adsType, 0);
}

TEST(AdsManagerHandlers, RewardedAnswersHalfASecondAfterCloseAndTrueOnlyWhenEarned) {
    AdsFixture ads(/*device=*/true);
    ads.Start();
    for (const bool earned : {false, true}) {
        Answers answers;
        ads.api()->ShowReward(answers.Callback(), LocationTracking::spin_ads);
        ads.adapter->RewardAdImpressionEvent();
        if (earned) {
            ads.adapter->RewardAdRewardedEvent();
        }
        ads.adapter->RewardAdCloseEvent();
        // The checks at 0.4 s and 0.6 s bracket the half second, because frames of 0.1 s do not
        // add up exactly in binary.
        ads.test.RunFor(0.4, 0.1);
        EXPECT_TRUE(answers.values.empty()) << "0.4 s after the close";
        ads.test.RunFor(0.2, 0.1);
        EXPECT_EQ(answers.values, std::vector<bool>{earned});
    }
    EXPECT_EQ(ads.adapter->rewardLoads.size(), 2u);

    // A failed show answers false inside the handler, with no frame stepped, and clears the
    // callback so a later event has nothing left to answer.
    Answers failed;
    ads.api()->ShowReward(failed.Callback(), LocationTracking::spin_ads);
    ads.adapter->RewardAdShowFailedEvent();
    EXPECT_EQ(failed.values, std::vector<bool>{false});
    EXPECT_FALSE(ads.adapter->mRewardedAdCallback);
}

TEST(AdsManagerHandlers, FailedLoadsRetryAfterTwoFourEightAndEightSecondsUntilOneLoads) {
    AdsFixture ads(/*device=*/true);
    ads.Start();
    AdsTest::TestAdapter& adapter = *ads.adapter;
    // Fails one load and returns the real seconds until the next. The 20 s run outlasts the
    // longest wait of 8 s, and the count grows by exactly one because TestAdapter leaves the
    // retried load pending.
    const auto retryAfter = [&](std::vector<double>& loads, auto fail) {
        const std::size_t before = loads.size();
        const double failedAt = Engine::Time::realtimeAsDouble();
        fail();
        ads.test.RunFor(20.0, 0.05);
        EXPECT_EQ(loads.size(), before + 1);
        return loads.back() - failedAt;
    };
    std::vector<double> delays;
    for (int i = 0; i < 4; ++i) {
        delays.push_back(
            retryAfter(adapter.interstitialLoads, [&] { adapter.InterAdLoadFailEvent(); }));
    }
    ASSERT_EQ(delays.size(), 4u);
    // The wait doubles from 2 s and stays at 8 s from the third failure on. A retry falls on a
    // frame, so it may come up to 0.05 s late; 0.06 leaves room for rounding.
    EXPECT_NEAR(delays[0], 2.0, 0.06);
    EXPECT_NEAR(delays[1], 4.0, 0.06);
    EXPECT_NEAR(delays[2], 8.0, 0.06);
    EXPECT_NEAR(delays[3], 8.0, 0.06);
    adapter.InterAdLoadedEvent();
    EXPECT_NEAR(retryAfter(adapter.interstitialLoads, [&] { adapter.InterAdLoadFailEvent(); }), 2.0,
                0.06)
        << "a successful load resets the count";
    // Rewarded videos count their failures separately, so the interstitial failures above do not
    // lengthen this first wait.
    EXPECT_NEAR(retryAfter(adapter.rewardLoads, [&] { adapter.RewardAdLoadFailedEvent(); }), 2.0,
                0.06);
    EXPECT_EQ(adapter.retryAttempt2, 1);
}

TEST(AdsManagerHandlers, BannerLoadAnnouncesTheBannerAndFailuresReloadAtOnce) {
    AdsFixture ads(/*device=*/true);
    ads.Start();
    std::vector<bool> announced;
    const Halvek::EventCallback listen = [&](Engine::Component*, const std::any& payload) {
        announced.push_back(std::any_cast<bool>(payload));
    };
    Halvek::EventDispatcher::RegisterListener(Halvek::EventID::BannerShowing, listen);
    API::IsBannerShowing = false;
    ads.adapter->BannerAdLoadedEvent();
    Halvek::EventDispatcher::RemoveListener(Halvek::EventID::BannerShowing, listen);
    EXPECT_TRUE(API::IsBannerShowing);
    EXPECT_EQ(announced, std::vector<bool>{true});
    // No frame is stepped before the count is read, so both reloads happen inside the handlers.
    ads.adapter->BannerAdLoadFailEvent();
    ads.adapter->BannerAdShowFailEvent();
    EXPECT_EQ(ads.adapter->bannerLoads, 2);
}

}  // namespace
