/*
 * Plays levels to a win and then works the victory popup through real button clicks and stepped
 * time, checking the player's balances after each click. Win brings the popup up, a test leaves it
 * by the plain button or by the ad offer, and PlayFromHome carries on through the home menu into
 * the expected level. Balances are read before the win, so the checks are on differences and do
 * not depend on the starting amounts. The second fixture reruns the same path with ad settings
 * that make the rewarded ad fail.
 */
#include <gtest/gtest.h>

#include "content/canvas/GamePlayFixture.h"
#include "engine/AdSdk/AdSimulation.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"
#include "engine/Testing/TestWorld.h"
#include "engine/Testing/UiInput.h"
#include "engine/UI/Button.h"
#include "engine/UI/PreviewImage.h"
#include "engine/UI/Text.h"
#include "game/Canvas/CanvasManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/ads/AdsFake.h"
#include "game/config/GameConfig.h"
#include "game/config/ItemCollectionData.h"
#include "game/config/RemoteConfigManager.h"
#include "game/core/DateTime.h"
#include "game/gameplay/Cleaner.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayMenu.h"
#include "game/rewards/RewardFlow.h"
#include "game/rewards/VictoryPopup.h"

namespace {

using Engine::LogLevel;

// The victory popup after a won level.
class VictoryPopupTest : public GamePlayFixture {
protected:
    // Ends the level being played with `stars` stars; the victory popup once it has opened.
    VictoryPopup* Win(int stars) {
        // The daily reward is not due today: the way home goes straight to the home menu.
        data->SetDayClamReward(Halvek::DateTime::Now().DayOfYear());
        // The day must be stored before the level ends, because the way home depends on it. Tests
        // assert the returned pointer before they use it.
        EndLevel(stars);
        return WaitFor<VictoryPopup>(eUIName::WinPopup);
    }
};

TEST(VictoryPopupCoins, ByStars) {
    // The index is the star count. Only 2 and 3 stars raise the pay; 0 and 4 get the same 100 as 1
    // star.
    const int expected[5] = {100, 100, 150, 200, 100};
    for (int stars = 0; stars < 5; ++stars) {
        EXPECT_EQ(VictoryPopup::CoinsForStars(stars), expected[stars]) << stars;
    }
}

TEST_F(VictoryPopupTest, NoThanksComesAfterThreeSecondsAndPaysTheCoinsThenTheHomeMenuLeadsOn) {
    const int coins = data->Coin();
    VictoryPopup* popup = Win(2);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->valueCoin, 150);
    EXPECT_EQ(popup->valueCoinCollectedValueText->text(), "150");
    // The won item turns in the preview.
    ASSERT_NE(popup->itemCollected.Get(), nullptr);
    auto* preview = popup->itemCollected->GetComponent<Engine::UI::PreviewImage>();
    ASSERT_NE(preview, nullptr);
    EXPECT_NE(preview->target(), nullptr);
    EXPECT_EQ(popup->objectCleanedName->text(), "Blue Flower Vase");

    // Shown 0.4 s ago: hidden until 3 s have passed.
    test.RunFor(2.5);
    // About 2.9 s have passed since the popup was shown, just short of the limit. The next 0.2 s
    // bring it to about 3.1 s, so the two checks sit on either side of 3 s.
    EXPECT_FALSE(popup->NoThanksShown());
    test.RunFor(0.2);
    EXPECT_TRUE(popup->NoThanksShown());

    Engine::Testing::Click(test, popup->noThanksButton->gameObject());
    test.Step();
    EXPECT_EQ(data->Coin(), coins + 150) << "credited at once";
    // The blocker stays up after the payout. The second click below lands on the same button and
    // must not add another 150.
    EXPECT_TRUE(popup->blockClickObj->activeSelf());
    Engine::Testing::Click(test, popup->noThanksButton->gameObject());
    test.Step();
    EXPECT_EQ(data->Coin(), coins + 150) << "paid once";

    // Winning level index 0 makes 1 the current level, so the home menu has to lead into 1.
    ASSERT_TRUE(PlayFromHome(1));
    EXPECT_FALSE(popup->isShowing());
    EXPECT_EQ(data->CurrentLevel(), 1);
    ExpectNoErrors();

    // The next victory goes the same way, without a second warning.
    VictoryPopup* again = Win(3);
    // The popup object is reused, so the old pointer stays good while its coin value is set anew
    // for 3 stars.
    ASSERT_EQ(again, popup);
    EXPECT_EQ(again->valueCoin, 200);
    test.RunFor(3.0);
    Engine::Testing::Click(test, again->noThanksButton->gameObject());
    ASSERT_TRUE(PlayFromHome(2));
    // Both wins add up: 150 for 2 stars and 200 for 3 stars make 350.
    EXPECT_EQ(data->Coin(), coins + 350);
}

TEST_F(VictoryPopupTest, TheAdOfferPaysThreeTimesTheCoinsAndTheDiamondBonus) {
    const int coins = data->Coin();
    const int diamonds = data->Diamond();
    // Read from the remote config instead of written as a number, so the test still holds when the
    // configured bonus changes.
    const int bonus = Halvek::RemoteService::RemoteConfigManager::Instance()
                          ->GetGameRemote()
                          ->BonusDiamondRewardAds;
    VictoryPopup* popup = Win(3);
    ASSERT_NE(popup, nullptr);
    // Three stars are worth 200, and the offer shows three times that.
    EXPECT_EQ(popup->valueXCoinText->text(), "600");
    Engine::Testing::Click(test, popup->rewardCoinButton->gameObject());
    test.Step();
    EXPECT_EQ(data->Coin(), coins) << "nothing before the ad has paid";

    // The simulated rewarded video: closed once its countdown allows.
    AdsFake* ad = nullptr;
    // The lambda stores the ad it finds, so the pointer is set as soon as the wait succeeds. The
    // limit of 20 * 60 steps is 20 s at 60 steps a second.
    ASSERT_TRUE(test.StepUntil([&] { return (ad = ShownAd()) != nullptr; }, 20 * 60));
    Engine::Testing::Click(test, ad->closeButton->gameObject());
    test.Step(2);
    EXPECT_EQ(data->Coin(), coins + 600);
    // A negative configured bonus counts as zero: it must not take diamonds away.
    EXPECT_EQ(data->Diamond(), diamonds + std::max(bonus, 0));
    // Once the ad has paid, both ways to collect are gone, so the plain 200 cannot be claimed on
    // top of the 600.
    EXPECT_FALSE(popup->NoThanksShown());
    EXPECT_FALSE(popup->rewardCoinButton->gameObject()->activeSelf());
    ASSERT_TRUE(PlayFromHome(1));
    // Checked again in the next level, to show that the way home credits nothing more.
    EXPECT_EQ(data->Coin(), coins + 600);
}

TEST_F(VictoryPopupTest, AfterTheLastLevelTheLastLevelIsPlayedAgain) {
    PlayLevel(GameConfig::TotalLevel);
    VictoryPopup* popup = Win(1);
    ASSERT_NE(popup, nullptr);
    // The level counter runs one past the last playable index here. Starting from the home menu
    // brings it back to TotalLevel, as the checks at the end show.
    EXPECT_EQ(data->CurrentLevel(), GameConfig::TotalLevel + 1);
    EXPECT_EQ(popup->valueCoin, 100);
    test.RunFor(3.0);
    Engine::Testing::Click(test, popup->noThanksButton->gameObject());
    ASSERT_TRUE(PlayFromHome(GameConfig::TotalLevel));
    EXPECT_EQ(data->CurrentLevel(), GameConfig::TotalLevel);
    ExpectNoErrors();
}

TEST_F(VictoryPopupTest, TheSecondRoomIsAnnouncedThenTheCollectionOpensInIt) {
    // Winning index 20 makes 21 the current level, which is where the second room begins.
    PlayLevel(20);
    VictoryPopup* popup = Win(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->valueCoin, 100);
    // The second room is counted as soon as the popup is up, before the player leaves it or sees
    // the announcement.
    EXPECT_EQ(data->CabinetCollectionCount(), 2);
    test.RunFor(3.0);
    Engine::Testing::Click(test, popup->noThanksButton->gameObject());
    ASSERT_TRUE(test.StepUntil(
        [&] { return CanvasManager::Instance()->IsShowing(eUIName::NewRoomUnlockPopup); }, 600));
    ASSERT_TRUE(PlayFromHome(21));
    EXPECT_EQ(data->CurrentTheme(), 2);
    ExpectNoErrors();
}

// The network adapters against simulated networks that never fill: every rewarded ad fails.
class VictoryPopupNoAdsTest : public VictoryPopupTest {
protected:
    void SetUp() override {
        // A copy of the defaults with only the fill rate changed. Settings and mode are both set
        // before the base SetUp, so the scene starts up with them already in force.
        Engine::AdSdk::SimulationSettings none = Engine::AdSdk::AdSimulation::defaultSettings();
        none.fillRate = 0.0;
        Engine::AdSdk::AdSimulation::SetDefaultSettings(none);
        Engine::AdSdk::AdSimulation::SetAdsMode(Engine::AdSdk::AdsMode::Device);
        VictoryPopupTest::SetUp();
    }
    void TearDown() override {
        // Mode and settings are static, so they would carry over into later tests in the same
        // process if they were not put back.
        Engine::AdSdk::AdSimulation::SetAdsMode(Engine::AdSdk::AdsMode::Simulated);
        Engine::AdSdk::AdSimulation::SetDefaultSettings(saved_);
    }
    // Initialised when the fixture is constructed, which is before SetUp runs, so it holds the
    // defaults from before the fill rate is changed.
    Engine::AdSdk::SimulationSettings saved_ = Engine::AdSdk::AdSimulation::defaultSettings();
};

TEST_F(VictoryPopupNoAdsTest, AFailedAdLeavesBothChoicesAndPaysNothing) {
    const int coins = data->Coin();
    const int diamonds = data->Diamond();
    VictoryPopup* popup = Win(1);
    ASSERT_NE(popup, nullptr);
    test.RunFor(3.0);
    Engine::Testing::Click(test, popup->rewardCoinButton->gameObject());
    test.RunFor(2.0);
    // With the blocker still up, the click on the plain button further down would not get through
    // and the player would be stuck.
    EXPECT_FALSE(popup->blockClickObj->activeSelf()) << "the blocker goes again";
    EXPECT_TRUE(popup->rewardCoinButton->gameObject()->activeSelf());
    EXPECT_TRUE(popup->NoThanksShown());
    EXPECT_EQ(data->Coin(), coins);
    EXPECT_EQ(data->Diamond(), diamonds);
    Engine::Testing::Click(test, popup->noThanksButton->gameObject());
    test.Step();
    // The failed ad has not used up the win: the plain 100 for 1 star is still paid, and without
    // any diamonds.
    EXPECT_EQ(data->Coin(), coins + 100);
    EXPECT_EQ(data->Diamond(), diamonds);
}

}  // namespace
