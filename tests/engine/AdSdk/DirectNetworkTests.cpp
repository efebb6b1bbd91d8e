/*
 * Drives the simulated direct ad network through loads, shows, rewards, failures and banner
 * refreshes, and checks which callbacks arrive, in what order and on which thread. The fixture
 * sets the simulation's timings, initialises the network and waits until it is ready. Callbacks
 * come on the network's threads and add a text to a locked list, while the test advances time with
 * Step and empties the list with Take. Step also waits for outstanding callbacks, so results
 * should be read only after it or after an explicit wait.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "engine/AdSdk/DirectNetwork.h"
#include "engine/Platform/MainThreadQueue.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;
using namespace Engine::AdSdk;
using namespace std::chrono_literals;

namespace {

// What the network called, and whether each call came on one of its own threads.
struct Calls {
    // Add runs on network threads and Take on the test's thread, so both lock before touching the
    // list.
    std::mutex mutex;
    std::vector<std::string> names;
    int offNetworkThread = 0;
    void Add(std::string name) {
        std::lock_guard lock(mutex);
        // The question concerns the calling thread, so Add has to be called directly from the
        // callback, not from work that was passed on.
        if (!DirectNetwork::OnNetworkThread()) {
            ++offNetworkThread;
        }
        names.push_back(std::move(name));
    }
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex);
        // Returns the names so far and leaves the list empty, so each check sees just what came
        // since the last one.
        return std::exchange(names, {});
    }
};

class DirectNetworkTest : public ::testing::Test {
protected:
    DirectNetworkTest() {
        SimulationSettings settings;
        settings.loadLatency = 0.5;
        settings.showDuration = 2.0;
        settings.rewardAfter = 1.5;
        settings.revenue = 0.002;
        // Set before any ad is loaded, so the times used in the tests follow from these values.
        AdSimulation::Get().SetAllSettings(settings);
        DirectNetwork::Initialize([this] { calls.Add("ready"); });
        Step(0.2);
        EXPECT_EQ(calls.Take(), std::vector<std::string>{"ready"});
    }

    // Steps frames for `seconds` of real time, then lets the network threads catch up.
    void Step(double seconds) {
        test.RunFor(seconds, 0.05);
        // A failed ASSERT leaves Step only; the calling test carries on.
        ASSERT_TRUE(DirectNetwork::WaitForCallbacks(2s));
    }

    template <class Ad>
    std::shared_ptr<Ad> Load(const std::string& unit) {
        std::shared_ptr<Ad> loaded;
        // The callback captures the local `loaded` by reference, so it must have run before this
        // method returns. The step below covers that: 0.55 s is longer than the 0.5 s latency.
        Ad::Load(unit, [&](std::shared_ptr<Ad> ad, std::optional<AdError> error) {
            calls.Add(error ? "failed:" + error->message : "loaded");
            loaded = ad;
        });
        Step(0.55);
        return loaded;
    }

    // Attach these before Show, or the first events of the ad could be missed.
    void Watch(DirectFullScreenAd& ad) {
        ad.opened += [this] { calls.Add("opened"); };
        ad.impressionRecorded += [this] { calls.Add("impression"); };
        ad.paid += [this](const AdValue& value) {
            calls.Add("paid:" + std::to_string(value.valueMicros) + value.currencyCode);
        };
        ad.clicked += [this] { calls.Add("clicked"); };
        ad.closed += [this] { calls.Add("closed"); };
        ad.failedToShow += [this](const AdError& error) { calls.Add("failed:" + error.message); };
    }

    Testing::TestWorld test;
    Calls calls;
};

// The load answers after its latency, and every callback of a shown ad comes, in order, on the
// network's own threads.
TEST_F(DirectNetworkTest, AnInterstitialLoadsShowsPaysAndClosesOnTheNetworksThreads) {
    bool answered = false;
    DirectInterstitialAd::Load("inter-1", [&](auto, auto) { answered = true; });
    // 0.4 s is short of the 0.5 s latency; the next step brings the total to 0.55 s.
    Step(0.4);
    EXPECT_FALSE(answered) << "before the latency";
    Step(0.15);
    EXPECT_TRUE(answered);

    auto ad = Load<DirectInterstitialAd>("inter-1");
    ASSERT_TRUE(ad);
    EXPECT_EQ(calls.Take(), std::vector<std::string>{"loaded"});
    EXPECT_TRUE(ad->CanShowAd());
    Watch(*ad);
    ad->Show();
    // An ad can be shown once: it stops being showable at the call, before its events have been
    // checked.
    EXPECT_FALSE(ad->CanShowAd());
    // The ad stays up for 2.0 s. The click comes at 0.5 s, the list is read at 1.5 s while the ad
    // is still open, and the last step reaches 2.1 s, past its end.
    Step(0.5);
    AdSimulation::Get().ClickFullScreenAd();
    Step(1.0);
    // The revenue of 0.002 is reported in millionths: 0.002 * 1,000,000 = 2000.
    EXPECT_EQ(calls.Take(),
              (std::vector<std::string>{"opened", "impression", "paid:2000USD", "clicked"}));
    Step(0.6);
    EXPECT_EQ(calls.Take(), std::vector<std::string>{"closed"});
    EXPECT_EQ(calls.offNetworkThread, 0);
    ad->Show();
    Step(0.1);
    EXPECT_EQ(calls.Take(),
              std::vector<std::string>{"failed:The ad was already shown or destroyed"});
}

// A rewarded ad earns its reward, before it closes, only when it was up long enough.
TEST_F(DirectNetworkTest, ARewardComesOnlyWhenTheAdWasWatchedLongEnough) {
    struct Case {
        double closeAfter;  // < 0: it closes by itself after showDuration
        bool rewarded;
    };
    // The reward is due after 1.5 s. An ad left alone runs 2.0 s and earns it, one closed at 1.0 s
    // does not, and one closed at 1.6 s does.
    for (const Case c : {Case{-1.0, true}, Case{1.0, false}, Case{1.6, true}}) {
        SCOPED_TRACE(c.closeAfter);
        auto ad = Load<DirectRewardedAd>("reward-1");
        ASSERT_TRUE(ad);
        // Drops the "loaded" entry so that the comparison below starts with the show.
        calls.Take();
        ad->closed += [this] { calls.Add("closed"); };
        ad->Show([this](const Reward& reward) { calls.Add("reward:" + reward.type); });
        if (c.closeAfter >= 0) {
            Step(c.closeAfter);
            AdSimulation::Get().CloseFullScreenAd();
            Step(0.05);
        } else {
            Step(2.05);
        }
        EXPECT_EQ(calls.Take(), c.rewarded ? (std::vector<std::string>{"reward:reward", "closed"})
                                           : std::vector<std::string>{"closed"});
    }
}

TEST_F(DirectNetworkTest, FillRateFailuresAndDisplayErrorsAreReported) {
    SimulationSettings settings = AdSimulation::Get().settings(AdFormat::Interstitial);
    settings.fillRate = 0.0;
    // Settings are kept per format, so this changes interstitials and leaves the other formats as
    // the fixture set them.
    AdSimulation::Get().SetSettings(AdFormat::Interstitial, settings);
    EXPECT_FALSE(Load<DirectInterstitialAd>("inter-1"));
    EXPECT_FALSE(Load<DirectInterstitialAd>(""));
    EXPECT_EQ(calls.Take(),
              (std::vector<std::string>{"failed:No fill",
                                        "failed:Invalid request: the ad unit id is empty"}));

    settings.fillRate = 0.5;
    AdSimulation::Get().SetSettings(AdFormat::Interstitial, settings);
    int filled = 0;
    // All the loads are started before time moves, so one step past the latency answers the lot.
    for (int i = 0; i < 200; ++i) {
        DirectInterstitialAd::Load("inter-1", [&](auto ad, auto) { filled += ad ? 1 : 0; });
    }
    Step(0.55);
    // About 100 of 200 should fill. The standard deviation is near 7, so limits 30 away leave more
    // than four deviations for chance.
    EXPECT_GT(filled, 70);
    EXPECT_LT(filled, 130);

    settings.fillRate = 1.0;
    // The load still succeeds with this set; the error appears when the ad is shown.
    settings.failDisplay = true;
    AdSimulation::Get().SetSettings(AdFormat::AppOpen, settings);
    auto ad = Load<DirectAppOpenAd>("open-1");
    ASSERT_TRUE(ad);
    calls.Take();
    Watch(*ad);
    ad->Show();
    Step(0.1);
    EXPECT_EQ(calls.Take(), std::vector<std::string>{"failed:The ad failed to display"});
    // A failed show must not leave the screen marked as taken, or later ads would be refused.
    EXPECT_FALSE(AdSimulation::Get().fullScreenShowing());
}

// Uses a plain TEST because the fixture's constructor would already have initialised the network.
TEST(DirectNetwork, LoadsBeforeInitialisationFail) {
    Testing::TestWorld test;
    std::optional<AdError> error;
    DirectInterstitialAd::Load("inter-1", [&](auto, std::optional<AdError> e) { error = e; });
    // No frame is stepped: the refusal arrives without the simulated latency.
    ASSERT_TRUE(DirectNetwork::WaitForCallbacks(2s));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "The network is not initialised");
}

// Banners pay for each load that is seen, and the network refreshes them by itself.
TEST_F(DirectNetworkTest, BannersLoadPayWhenSeenAndRefresh) {
    auto banner = DirectBannerView::Create("banner-1", 540, AdPosition::Bottom);
    EXPECT_EQ(banner->heightPixels(), 84);
    banner->loaded += [this] { calls.Add("loaded"); };
    banner->paid += [this](const AdValue&) { calls.Add("paid"); };
    banner->clicked += [this] { calls.Add("clicked"); };
    banner->LoadAd();
    Step(0.55);
    EXPECT_EQ(calls.Take(), (std::vector<std::string>{"loaded", "paid"}));
    banner->Click();
    // Hidden before the next refresh, so that load is reported but not paid.
    banner->Hide();
    Step(30.5);
    EXPECT_EQ(calls.Take(), (std::vector<std::string>{"clicked", "loaded"}))
        << "refreshed while hidden: no impression";
    banner->Destroy();
    // Long enough for another refresh, as the step before showed, so silence means that Destroy
    // ended them.
    Step(31.0);
    EXPECT_TRUE(calls.Take().empty());
    EXPECT_EQ(calls.offNetworkThread, 0);
}

// The way an adapter uses the network: callbacks hop to the main thread through the queue.
TEST_F(DirectNetworkTest, CallbacksHandedToTheMainThreadQueueRunThere) {
    // Binds the queue to this thread before a network thread can enqueue anything.
    MainThreadQueue::Bind();
    std::vector<std::thread::id> ranOn;
    DirectInterstitialAd::Load("inter-1", [&](auto, auto) {
        MainThreadQueue::Enqueue([&] { ranOn.push_back(std::this_thread::get_id()); });
    });
    Step(0.55);
    // Step waits for callbacks after its last frame, so work enqueued during that wait needs one
    // more frame to run.
    test.Step();
    EXPECT_EQ(ranOn, std::vector<std::thread::id>{std::this_thread::get_id()});
}

}  // namespace
