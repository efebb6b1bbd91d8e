/*
 * Checks when the no-internet panel appears and what closes it. Watchdog builds an InternetChecker
 * and a hidden InternetPopUp on top of the ads fixture, with the remote switch passed in. The
 * tests then flip the simulated network state, step the world so that the checker notices, and tap
 * retry through OnRetry.
 */
#include <gtest/gtest.h>

#include "../ads/AdsTestSupport.h"
#include "engine/Platform/Reachability.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "game/promotion/InternetChecker.h"
#include "game/promotion/InternetPopUp.h"

namespace {

struct Watchdog {
    explicit Watchdog(bool blocking)
        : ads(false, AdsTest::AdsFixture::DefaultApi(), Game(blocking)) {
        // The ads fixture is already complete here, and its world receives both objects. The panel
        // is hidden before the checker gets it, so a visible panel later means that something
        // opened it.
        Engine::World::BuildScope scope(ads.test.world());
        checker = Engine::GameObject::Create("InternetChecker")->AddComponent<InternetChecker>();
        Engine::GameObject* panel = Engine::GameObject::Create("NoInternet");
        popup = panel->AddComponent<InternetPopUp>();
        panel->SetActive(false);
        checker->noInternetPopup = panel;
    }
    // The offline flag is global, so it is reset here even when a test ends early; otherwise later
    // tests would start offline.
    ~Watchdog() { Engine::Reachability::SetOffline(false); }
    // It is static because the constructor's initializer list calls it before the members exist.
    static Halvek::RemoteService::GameRemote Game(bool blocking) {
        Halvek::RemoteService::GameRemote game;
        game.NoInternetBlock = blocking;
        return game;
    }
    bool shown() const { return popup->gameObject()->activeSelf(); }

    AdsTest::AdsFixture ads;
    InternetChecker* checker = nullptr;
    InternetPopUp* popup = nullptr;
};

// Offline, the panel blocks the game until the network is back and the player taps retry.
TEST(InternetChecker, ThePanelStaysUntilTheNetworkIsBackAndRetryIsTapped) {
    Watchdog watchdog(/*blocking=*/true);
    watchdog.ads.Start();
    EXPECT_FALSE(watchdog.shown());
    Engine::Reachability::SetOffline(true);
    watchdog.ads.test.Step();
    EXPECT_TRUE(watchdog.shown());
    watchdog.popup->OnRetry();
    EXPECT_TRUE(watchdog.shown()) << "still offline";
    Engine::Reachability::SetOffline(false);
    watchdog.ads.test.Step();
    EXPECT_TRUE(watchdog.shown()) << "the panel waits for retry";
    watchdog.popup->OnRetry();
    EXPECT_FALSE(watchdog.shown());
    // Closing the panel has to leave the game running at normal speed.
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

// The remote switch NoInternetBlock off (the default): offline play is not blocked.
TEST(InternetChecker, WithoutTheRemoteSwitchNothingBlocks) {
    Watchdog watchdog(/*blocking=*/false);
    // The network is already down before the start, so neither starting offline nor the three
    // frames after it may open the panel.
    Engine::Reachability::SetOffline(true);
    watchdog.ads.Start();
    watchdog.ads.test.Step(3);
    EXPECT_FALSE(watchdog.shown());
}

}  // namespace
