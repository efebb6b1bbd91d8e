/*
 * Exercises the mediation platform in simulated time, from initialisation to loading, showing,
 * refreshing and destroying ads. The fixture configures the simulation, initialises the SDK and
 * subscribes to four groups of events, each of which adds a short tagged text to `seen`. A test
 * then calls the platform, advances frames and compares what Take returns, so both the events and
 * their order are checked. One test also starts the direct network, because the two share a single
 * simulated screen.
 */
#include <gtest/gtest.h>

#include "engine/AdSdk/DirectNetwork.h"
#include "engine/AdSdk/MediationPlatform.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;
using namespace Engine::AdSdk;
using namespace std::chrono_literals;
using Platform = MediationPlatform;

namespace {

class MediationPlatformTest : public ::testing::Test {
protected:
    MediationPlatformTest() {
        SimulationSettings settings;
        settings.loadLatency = 0.5;
        settings.showDuration = 2.0;
        settings.rewardAfter = 1.5;
        settings.revenue = 0.01;
        settings.refreshInterval = 30.0;
        AdSimulation::Get().SetAllSettings(settings);
        // The key has to be set first: initialising without one logs an error and never becomes
        // ready.
        Platform::SetSdkKey("key");
        Platform::InitializeSdk();
        // Readiness comes in a later frame, so time must pass before the tests load ads.
        test.RunFor(0.2, 0.05);
        Listen(Platform::interstitialEvents(), "inter");
        Listen(Platform::rewardedEvents(), "reward");
        Listen(Platform::bannerEvents(), "banner");
        Listen(Platform::mrecEvents(), "mrec");
    }

    // `seen` has no lock because these events are raised on the main thread, inside the frames
    // that the test steps. The tag is captured by value since the handlers outlive this call.
    void Listen(FullScreenEvents& events, std::string tag) {
        events.loaded += [this, tag](const std::string& unit, const AdInfo&) {
            seen.push_back(tag + " loaded " + unit);
        };
        events.loadFailed += [this, tag](const std::string&, const ErrorInfo& error) {
            seen.push_back(tag + " load failed " + error.message);
        };
        events.displayed += [this, tag](const std::string&, const AdInfo& info) {
            seen.push_back(tag + " displayed " + info.adFormat + " " + info.placement);
        };
        events.displayFailed +=
            [this, tag](const std::string&, const ErrorInfo& error, const AdInfo&) {
                seen.push_back(tag + " display failed " + error.message);
            };
        events.hidden +=
            [this, tag](const std::string&, const AdInfo&) { seen.push_back(tag + " hidden"); };
        events.revenuePaid += [this, tag](const std::string&, const AdInfo& info) {
            // to_string gives "0.010000" for 0.01, and the first four characters are "0.01".
            seen.push_back(tag + " paid " + std::to_string(info.revenue).substr(0, 4));
        };
        events.receivedReward += [this, tag](const std::string&, const MediationReward&,
                                             const AdInfo&) { seen.push_back(tag + " reward"); };
    }
    // Same idea for ads that are views on the page; their paid entry carries the format and not
    // the amount, so "paid BANNER" can be told from "paid MREC".
    void Listen(AdViewEvents& events, std::string tag) {
        events.loaded +=
            [this, tag](const std::string&, const AdInfo&) { seen.push_back(tag + " loaded"); };
        events.loadFailed += [this, tag](const std::string&, const ErrorInfo&) {
            seen.push_back(tag + " load failed");
        };
        events.revenuePaid += [this, tag](const std::string&, const AdInfo& info) {
            seen.push_back(tag + " paid " + info.adFormat);
        };
        events.clicked +=
            [this, tag](const std::string&, const AdInfo&) { seen.push_back(tag + " clicked"); };
    }

    // Empties the list as it returns it, so an event is compared once and leftovers cannot reach
    // the next check.
    std::vector<std::string> Take() { return std::exchange(seen, {}); }

    Testing::TestWorld test;
    std::vector<std::string> seen;
};

// A plain TEST with its own world, since the fixture would have supplied a key and initialised
// already.
TEST(MediationPlatform, InitialisesInALaterFrameAndNeverWithoutAKey) {
    Testing::TestWorld test;
    int ready = 0;
    Platform::sdkInitialized() += [&] { ++ready; };
    Platform::InitializeSdk();
    // Far longer than the 0.15 s that suffices below, so a count of 0 means that it was refused
    // and not just late.
    test.RunFor(1.0);
    EXPECT_EQ(ready, 0);
    EXPECT_TRUE(test.log().Contains(LogLevel::Error, "SDK key is empty"));
    Platform::SetSdkKey("key");
    Platform::InitializeSdk();
    // Still 0 straight after the call: the event waits for a frame and is not raised inside
    // InitializeSdk.
    EXPECT_EQ(ready, 0);
    test.RunFor(0.15);
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(Platform::IsInitialized());
}

// Events come on the main thread in later frames: loaded after the latency, displayed and paid
// the frame after the show, hidden when the ad closes.
TEST_F(MediationPlatformTest, AnInterstitialLoadsDisplaysPaysAndHides) {
    Platform::LoadInterstitial("inter-1");
    // 0.45 s stays under the 0.5 s latency, and 0.1 s more passes it.
    test.RunFor(0.45, 0.05);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(Platform::IsInterstitialReady("inter-1"));
    test.RunFor(0.1, 0.05);
    EXPECT_EQ(Take(), std::vector<std::string>{"inter loaded inter-1"});
    EXPECT_TRUE(Platform::IsInterstitialReady("inter-1"));

    Platform::ShowInterstitial("inter-1", "victory_popup");
    // Readiness is used up by the show call itself, while the events wait for the next frame, so
    // the list is still empty here.
    EXPECT_FALSE(Platform::IsInterstitialReady("inter-1"));
    EXPECT_TRUE(Take().empty());
    test.Step();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"inter displayed INTER victory_popup", "inter paid 0.01"}));
    // The ad is up for 2.0 s, and the frame stepped above counts towards it.
    test.RunFor(2.0, 0.05);
    EXPECT_EQ(Take(), std::vector<std::string>{"inter hidden"});

    // The first show consumed the load and no new one was requested. The refusal is also an event
    // of the next frame.
    Platform::ShowInterstitial("inter-1");
    test.Step();
    EXPECT_EQ(Take(), std::vector<std::string>{"inter display failed The ad is not ready"});
    EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "shown before it was ready"));
}

TEST_F(MediationPlatformTest, ARewardComesBeforeHiddenOnlyWhenWatchedLongEnough) {
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched);
        Platform::LoadRewardedAd("reward-1");
        test.RunFor(0.55, 0.05);
        ASSERT_TRUE(Platform::IsRewardedAdReady("reward-1"));
        Take();
        Platform::ShowRewardedAd("reward-1");
        // 2.1 s passes both the reward at 1.5 s and the end at 2.0 s. The other case stops at 1.0
        // s, before either, and closes the ad by hand.
        test.RunFor(watched ? 2.1 : 1.0, 0.05);
        if (!watched) {
            AdSimulation::Get().CloseFullScreenAd();
            test.Step();
        }
        // No placement is passed to the show, so the text ends with the space that Listen puts
        // before it.
        std::vector<std::string> expected = {"reward displayed REWARDED ", "reward paid 0.01"};
        if (watched) {
            expected.push_back("reward reward");
        }
        expected.push_back("reward hidden");
        EXPECT_EQ(Take(), expected);
    }
}

TEST_F(MediationPlatformTest, LoadFailuresAndDisplayFailuresAreEvents) {
    SimulationSettings settings = AdSimulation::Get().settings(AdFormat::Interstitial);
    settings.fillRate = 0.0;
    AdSimulation::Get().SetSettings(AdFormat::Interstitial, settings);
    Platform::LoadInterstitial("inter-1");
    // A failed load is reported after the same wait as a successful one.
    test.RunFor(0.55, 0.05);
    EXPECT_EQ(Take(), std::vector<std::string>{"inter load failed No fill"});

    settings.fillRate = 1.0;
    // Filling works again, so the load succeeds and the failure belongs to the show.
    settings.failDisplay = true;
    AdSimulation::Get().SetSettings(AdFormat::Interstitial, settings);
    Platform::LoadInterstitial("inter-1");
    test.RunFor(0.55, 0.05);
    Platform::ShowInterstitial("inter-1");
    test.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"inter loaded inter-1",
                                                "inter display failed The ad failed to display"}));
}

// One screen: while a full-screen ad of one network is up, the other cannot show one.
TEST_F(MediationPlatformTest, OnlyOneFullScreenAdIsUpAcrossBothNetworks) {
    // No ready callback is needed here; the frames run next give the network time to start.
    DirectNetwork::Initialize(nullptr);
    test.RunFor(0.15, 0.05);
    std::shared_ptr<DirectInterstitialAd> direct;
    DirectInterstitialAd::Load("direct-1", [&](auto ad, auto) { direct = ad; });
    Platform::LoadInterstitial("inter-1");
    test.RunFor(0.7, 0.05);
    // Frames alone are not enough for the direct network: its callback runs on another thread, and
    // `direct` may be read only once that has finished.
    ASSERT_TRUE(DirectNetwork::WaitForCallbacks(2s));
    ASSERT_TRUE(direct);
    // Shown first, so it holds the screen when the direct ad tries.
    Platform::ShowInterstitial("inter-1");
    std::string error;
    direct->failedToShow += [&](const AdError& e) { error = e.message; };
    direct->Show();
    // `error` is written on a network thread, so wait before reading it. No frame is needed for
    // the refusal.
    ASSERT_TRUE(DirectNetwork::WaitForCallbacks(2s));
    EXPECT_EQ(error, "Another full-screen ad is showing");
    EXPECT_EQ(AdSimulation::Get().fullScreenFormat(), AdFormat::Interstitial);
}

// Ad views load when created, pay once per load while on screen and refresh by themselves
// until told not to.
TEST_F(MediationPlatformTest, BannersAndMediumRectanglesLoadPayAndRefresh) {
    Platform::CreateBanner("banner-1", AdViewPosition::BottomCenter);
    Platform::CreateMRec("mrec-1", AdViewPosition::BottomCenter);
    // Creating the views is what starts their loads. Neither is on screen yet, so nothing is paid.
    test.RunFor(0.55, 0.05);
    EXPECT_EQ(Take(), (std::vector<std::string>{"banner loaded", "mrec loaded"}));
    EXPECT_FALSE(Platform::IsBannerShowing("banner-1")) << "not shown yet";
    Platform::ShowBanner("banner-1");
    // The repeated call must not pay the same load twice: one paid entry is expected below.
    Platform::ShowBanner("banner-1");
    test.Step();
    EXPECT_EQ(Take(), std::vector<std::string>{"banner paid BANNER"});
    EXPECT_TRUE(Platform::IsBannerShowing("banner-1"));
    Platform::ClickAdView("banner-1");
    Platform::ClickAdView("mrec-1");  // hidden: cannot be tapped
    test.Step();
    EXPECT_EQ(Take(), std::vector<std::string>{"banner clicked"});

    Platform::StopMRecAutoRefresh("mrec-1");
    // The refresh interval is 30 s and a load takes 0.5 s, so the banner reloads once. The
    // rectangle, whose refresh was stopped, adds nothing.
    test.RunFor(30.5, 0.05);
    EXPECT_EQ(Take(), (std::vector<std::string>{"banner loaded", "banner paid BANNER"}));
    Platform::UpdateBannerPosition("banner-1", AdViewPosition::TopCenter);
    EXPECT_EQ(Platform::BannerPosition("banner-1"), AdViewPosition::TopCenter);
    // Hidden so that the banner does not mix its payments into the rectangle's list.
    Platform::HideBanner("banner-1");
    Platform::StartMRecAutoRefresh("mrec-1");
    Platform::ShowMRec("mrec-1");
    // Just past the 0.5 s latency, so the restarted refresh has time for one load.
    test.RunFor(0.6, 0.05);
    // The load it holds is paid once seen; the fresh load of the restarted refresh too.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"mrec paid MREC", "mrec loaded", "mrec paid MREC"}));
    Platform::DestroyBanner("banner-1");
    Platform::DestroyMRec("mrec-1");
    // Longer than the 30 s interval, so a view that survived its destruction would show up.
    // Coarser frames of 0.5 s are enough when no events are expected.
    test.RunFor(31.0, 0.5);
    EXPECT_TRUE(Take().empty());
}

}  // namespace
