/*
 * Opens the daily reward popup over a running level and checks who may claim, what is granted and
 * what analytics reports. Time comes from the now member, so a test moves to another day by
 * assigning to it. Two values drive the popup: the day of the last claim decides whether a claim
 * is possible, and the number of days claimed decides which gift is next. Most tests open the
 * popup, click a button, wait for it to close and then read GameData.
 */
#include <gtest/gtest.h>

#include <optional>

#include "content/canvas/GamePlayFixture.h"
#include "game/analytics/AnalyticsTestSupport.h"
#include "game/core/DateTime.h"
#include "game/rewards/DailyRewardItem.h"
#include "game/rewards/DailyRewardPopup.h"
#include "game/rewards/RewardPopupBase.h"

namespace {

using Halvek::DateTime;

// The calendar popup over the level, with a wall clock the test sets.
class DailyRewardPopupTest : public GamePlayFixture {
protected:
    // The base fixture runs first, so its claimed-day mark is taken from the clock in force before
    // this one. The source captures this, so each reading sees the current value of now.
    void SetUp() override {
        GamePlayFixture::SetUp();
        DateTime::SetNowSource([this] { return now; });
    }
    // The source outlives the fixture unless cleared, and its captured pointer would then dangle.
    void TearDown() override { DateTime::SetNowSource({}); }

    DailyRewardPopup* Open() {
        auto* popup = CanvasManager::Instance()->Push<DailyRewardPopup>(eUIName::DailyRewardPopup);
        EXPECT_NE(popup, nullptr);
        test.RunFor(0.5);
        return popup;
    }

    // Waits until the popup has closed (ads and reward popups are left alone).
    bool Closed(DailyRewardPopup* popup, double seconds = 8.0) {
        // StepUntil counts steps, taken here as 60 to a second: the default 8 seconds allow 480 of
        // them.
        return test.StepUntil([&] { return !popup->isShowing(); }, static_cast<int>(seconds * 60));
    }

    static bool Shown(Engine::Component* component) {
        return component->gameObject()->activeInHierarchy();
    }

    // Claims today's gifts plainly and waits for the popup to close.
    void ClaimPlainly() {
        // Works only on days that offer the doubled claim. The plain way out appears later than
        // that button, hence the 3 second wait before the click. A failed ASSERT in here leaves
        // this helper only, and the calling test goes on.
        DailyRewardPopup* popup = Open();
        ASSERT_TRUE(Shown(popup->_claimX2.Get()));
        test.RunFor(3.0);
        ASSERT_TRUE(Shown(popup->_noThanks.Get()));
        Engine::Testing::Click(test, popup->_noThanks->gameObject());
        ASSERT_TRUE(Closed(popup));
    }

    // Counts the economy events of this popup with exactly this amount. The value is written as
    // text, so the number is converted before comparing.
    int CoinEarnings(int amount) {
        int count = 0;
        for (const nlohmann::json& event : AnalyticsTest::WrittenEvents(test.dataFolder())) {
            count += event["name"] == "game_economy" &&
                     event["params"]["location"] == "daily_reward_popup" &&
                     event["params"]["value"] == std::to_string(amount);
        }
        return count;
    }

    // 10 March 2027 is day 69 of the year (31 + 28 + 10).
    DateTime now{2027, 3, 10, 9, 0, 0};
};

TEST_F(DailyRewardPopupTest, OneClaimPerDayOfTheYearWhateverDaysWereSkipped) {
    struct Case {
        const char* name;
        std::optional<DateTime> lastClaim;  // none: a new player
        DateTime today;
        bool canClaim;
    };
    const Case cases[] = {
        {"a new player", std::nullopt, {2027, 3, 10, 9}, true},
        {"a new player on 1 January", std::nullopt, {2027, 1, 1, 9}, false},
        {"the same day, later", DateTime{2027, 3, 10, 9}, {2027, 3, 10, 23, 59}, false},
        {"the next day, just after midnight", DateTime{2027, 3, 10, 23}, {2027, 3, 11, 0, 1}, true},
        {"two days skipped", DateTime{2027, 3, 10, 9}, {2027, 3, 13, 9}, true},
        {"over the year's end", DateTime{2027, 12, 31, 20}, {2028, 1, 1, 8}, true},
        {"the same day of the year a year later", DateTime{2027, 1, 5, 9}, {2028, 1, 5, 9}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new player has MinValue as last claim. The year is ignored, so its day of the year, 1,
        // blocks a claim on 1 January but not on 10 March. For the same reason 5 January blocks 5
        // January a year later, while day 365 followed by day 1 allows one.
        data->SetDayLogin(c.lastClaim.value_or(DateTime::MinValue()));
        now = c.today;
        EXPECT_EQ(DailyRewardPopup::CanGet(), c.canClaim);
    }
}

TEST_F(DailyRewardPopupTest, ComingBackAfterSkippedDaysOffersTheNextDayNotTheDate) {
    data->SetLevelUnlocked(1);
    const int coins = data->Coin();
    ClaimPlainly();
    EXPECT_EQ(data->Coin(), coins + 100);
    // DayDailyReward counts claimed days, so it is also the zero-based index of the next gift:
    // after one claim, item 1 is day 2.
    EXPECT_EQ(data->DayDailyReward(), 1);
    EXPECT_EQ(data->DayClamReward(), now.DayOfYear());

    // The same day: nothing to claim, only the way out.
    DailyRewardPopup* popup = Open();
    EXPECT_FALSE(Shown(popup->_claim.Get()));
    EXPECT_FALSE(Shown(popup->_claimX2.Get()));
    // Waits longer than an unclaimed day needs to show this button, so its absence is not just a
    // matter of timing.
    test.RunFor(3.5);
    EXPECT_FALSE(Shown(popup->_noThanks.Get()));
    ASSERT_TRUE(Shown(popup->_close.Get()));
    EXPECT_TRUE(popup->_listDailyRewardItem[0]->IsClaimed());
    EXPECT_FALSE(popup->_listDailyRewardItem[1]->IsHighlighted());
    Engine::Testing::Click(test, popup->_close->gameObject());
    ASSERT_TRUE(Closed(popup));
    EXPECT_EQ(data->DayDailyReward(), 1);

    // Two days skipped: day 2 is offered.
    now = now.AddDays(3);
    popup = Open();
    EXPECT_TRUE(popup->_listDailyRewardItem[1]->IsHighlighted());
    EXPECT_FALSE(popup->_listDailyRewardItem[1]->IsClaimed());
    EXPECT_TRUE(popup->_listDailyRewardItem[0]->IsClaimed());
    EXPECT_FALSE(Shown(popup->_close.Get()));
    test.RunFor(3.0);
    Engine::Testing::Click(test, popup->_noThanks->gameObject());
    ASSERT_TRUE(Closed(popup));
    EXPECT_EQ(data->Coin(), coins + 100 + 200);
    EXPECT_EQ(data->DayDailyReward(), 2);
    EXPECT_EQ(CoinEarnings(200), 1);
    ExpectNoErrors();
}

TEST_F(DailyRewardPopupTest, TheAdDoublesTheGoldAndReportsTheDoubledAmount) {
    const int coins = data->Coin();
    DailyRewardPopup* popup = Open();
    Engine::Testing::Click(test, popup->_claimX2->gameObject());
    // ShownAd returns an ad only once it can be closed, so this also waits out the time before its
    // close button appears.
    ASSERT_TRUE(test.StepUntil([] { return ShownAd() != nullptr; }, 20 * 60));
    Engine::Testing::Click(test, ShownAd()->closeButton->gameObject());
    ASSERT_TRUE(Closed(popup));
    EXPECT_EQ(data->Coin(), coins + 200);
    // Day 1 is worth 100 coins, doubled to 200. One event must carry the full 200, with no
    // separate one for the basic 100.
    EXPECT_EQ(CoinEarnings(200), 1);
    EXPECT_EQ(CoinEarnings(100), 0);
    EXPECT_EQ(data->DayDailyReward(), 1);
}

TEST_F(DailyRewardPopupTest, ADiamondDayClosesOnceTheyLandAndItemDaysGrantALockedOne) {
    // Two days counted as claimed make the third gift the next one.
    data->SetDayDailyReward(2);  // day 3: diamonds only
    const int diamonds = data->Diamond();
    ClaimPlainly();
    EXPECT_EQ(data->Diamond(), diamonds + 5);

    // Day 5, a knife: a random locked knife, shown in the reward popup.
    data->SetDayDailyReward(4);
    // Setting the counter picks the gift but doesn't permit a claim; the date must move on as
    // well.
    now = now.AddDays(1);
    DailyRewardPopup* popup = Open();
    ASSERT_TRUE(Shown(popup->_claim.Get())) << "an item day offers only the claim";
    EXPECT_FALSE(Shown(popup->_claimX2.Get()));
    Engine::Testing::Click(test, popup->_claim->gameObject());
    ASSERT_TRUE(Closed(popup));
    EXPECT_TRUE(data->CheckKnifeUnlock(1));
    EXPECT_EQ(data->KnifeSelectedID(), 1);
    EXPECT_TRUE(CanvasManager::Instance()->IsShowing(eUIName::RewardPopup));
    // The reward popup is still showing after the calendar has closed, so it is removed before day
    // 7 is opened.
    CanvasManager::Instance()->Pop(eUIName::RewardPopup);

    // Day 7, a gun when every gun is owned: 1000 coins.
    for (int id : GameData::ListTotalSkin()) {
        data->UnlockGun(id);
    }
    data->SetDayDailyReward(6);
    now = now.AddDays(1);
    const int coins = data->Coin();
    popup = Open();
    Engine::Testing::Click(test, popup->_claim->gameObject());
    ASSERT_TRUE(Closed(popup));
    EXPECT_EQ(data->Coin(), coins + 1000);
    EXPECT_EQ(CoinEarnings(1000), 1);
    // The count stands at 7 after the seventh claim; it does not go back to 0 at that moment.
    EXPECT_EQ(data->DayDailyReward(), 7);
}

}  // namespace
