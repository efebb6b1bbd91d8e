/*
 * Drives three popups by clicks and simulated ads, then checks what reached the save and whether
 * the popup closed. In the reward tests Open pushes and fills the popup, a click or WatchAd takes
 * the reward, and Closes waits for the end. Balances are read beforehand and compared as
 * differences, so the starting amount does not matter. A reward popup that goes away runs its next
 * callback, which nextRuns counts.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content/canvas/GamePlayFixture.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/MeshFilter.h"
#include "engine/UI/PreviewImage.h"
#include "engine/UI/Text.h"
#include "game/config/RemoteConfigManager.h"
#include "game/rewards/BreakAdsPopup.h"
#include "game/rewards/MoreCoinPopup.h"
#include "game/rewards/RewardPopupBase.h"

namespace {

// The reward, more-coins and break popups over a level being played.
class RewardPopupTest : public GamePlayFixture {
protected:
    // The popup is pushed first and filled afterwards, since Reward and SetNext are calls on the
    // instance that Push returns. With isAds the coins are offered for an ad only; collect is true
    // in the one test where value names the caller's own gun.
    RewardPopupBase* Open(ItemResourceType type, int value, bool isAds, bool collect) {
        auto* popup = CanvasManager::Instance()->Push<RewardPopupBase>(eUIName::RewardPopup);
        EXPECT_NE(popup, nullptr);
        popup->Reward(type, value, isAds, collect);
        popup->SetNext([this] { ++nextRuns; });
        test.RunFor(0.4);
        return popup;
    }

    // Closes the simulated rewarded video once its countdown lets it close.
    void WatchAd() {
        AdsFake* ad = nullptr;
        // The limit is in steps: 20 * 60 = 1200, or twenty seconds at 60 steps a second. A fatal
        // assertion ends only this helper, and the calling test goes on to its own checks.
        ASSERT_TRUE(test.StepUntil([&] { return (ad = ShownAd()) != nullptr; }, 20 * 60));
        Engine::Testing::Click(test, ad->closeButton->gameObject());
        // Gives the closed ad time to hand over the reward, because callers read the balance right
        // after this returns.
        test.Step(2);
    }

    // Runs until the popup is gone (flights and the close animation).
    bool Closes(Halvek::UIManager::BaseUI* popup) {
        // Gives up after 6 * 60 = 360 steps and returns false instead of failing, so the caller
        // has to check the result.
        return test.StepUntil([&] { return !popup->isShowing(); }, 6 * 60);
    }

    // Reads the object's own flag and not its parents', so a control under a hidden parent still
    // counts as shown.
    static bool Shown(Engine::Component* control) { return control->gameObject()->activeSelf(); }

    // Never reset within a test, so the expected numbers add up over the popups opened. The
    // callback holds a pointer to the fixture to reach it.
    int nextRuns = 0;
};

// With 150 on offer the plain collect pays 150 and the doubled one 2 * 150 = 300, so the balance
// ends at coins + 450.
TEST_F(RewardPopupTest, CoinsAreCollectedOnceOrDoubledThroughTheAd) {
    const int coins = data->Coin();
    RewardPopupBase* popup = Open(ItemResourceType::Coin, 150, false, false);
    EXPECT_EQ(popup->txt_value->text(), "150");
    EXPECT_EQ(popup->titleTxt->text(), "GET REWARD");
    EXPECT_TRUE(Shown(popup->btn_collect.Get()));
    EXPECT_TRUE(Shown(popup->btn_collectX2.Get()));
    EXPECT_FALSE(Shown(popup->btn_collectAds.Get()));
    EXPECT_FALSE(Shown(popup->btn_collectSkin.Get()));

    Engine::Testing::Click(test, popup->btn_collect->gameObject());
    test.Step();
    popup->GetReward(150, false, false);  // a second collect grants nothing
    // The save holds the 150 while the coins are still flying: the flight shows the gain and does
    // not carry it.
    EXPECT_EQ(data->Coin(), coins + 150);
    EXPECT_TRUE(popup->isShowing()) << "open while the coins fly";
    ASSERT_TRUE(Closes(popup));
    EXPECT_EQ(nextRuns, 1);

    RewardPopupBase* again = Open(ItemResourceType::Coin, 150, false, false);
    Engine::Testing::Click(test, again->btn_collectX2->gameObject());
    WatchAd();
    EXPECT_EQ(again->gainValue, 300);
    EXPECT_EQ(data->Coin(), coins + 450);
    ASSERT_TRUE(Closes(again));
    EXPECT_EQ(nextRuns, 2);
    ExpectNoErrors();
}

TEST_F(RewardPopupTest, AnAdOnlyRewardOffersNoThanksAfterThreeSeconds) {
    const int coins = data->Coin();
    RewardPopupBase* popup = Open(ItemResourceType::Coin, 100, true, false);
    EXPECT_FALSE(Shown(popup->btn_collectCurrency->transform()));
    EXPECT_TRUE(Shown(popup->btn_collectAds.Get()));
    test.RunFor(2.5);  // 2.9 s since shown
    EXPECT_FALSE(Shown(popup->btn_nothanks.Get()));
    // The 0.4 s run by Open counts as well: 0.4 + 2.5 + 0.2 = 3.1 s, just past the three seconds.
    test.RunFor(0.2);
    EXPECT_TRUE(Shown(popup->btn_nothanks.Get()));
    Engine::Testing::Click(test, popup->btn_nothanks->gameObject());
    ASSERT_TRUE(Closes(popup));
    EXPECT_EQ(data->Coin(), coins) << "nothing granted";
    // Refusing the reward still runs the next callback, so whatever waits for the popup can go on.
    EXPECT_EQ(nextRuns, 1);
}

TEST_F(RewardPopupTest, DiamondsAndOtherKindsAreTakenByTheOneCollectAndThePopupCloses) {
    const int diamonds = data->Diamond();
    RewardPopupBase* popup = Open(ItemResourceType::Diamond, 20, false, false);
    EXPECT_FALSE(Shown(popup->btn_collectCurrency->transform()));
    ASSERT_TRUE(Shown(popup->btn_collectSkin.Get()));
    Engine::Testing::Click(test, popup->btn_collectSkin->gameObject());
    test.Step();
    EXPECT_EQ(data->Diamond(), diamonds + 20) << "the amount shown";
    ASSERT_TRUE(Closes(popup)) << "closed once the diamonds have flown";

    for (ItemResourceType kind :
         {ItemResourceType::Skin, ItemResourceType::Knife, ItemResourceType::Hammer}) {
        SCOPED_TRACE(static_cast<int>(kind));
        RewardPopupBase* other = Open(kind, 1, false, false);
        Engine::Testing::Click(test, other->btn_collectSkin->gameObject());
        EXPECT_TRUE(Closes(other));
    }
    // One run for the diamonds and one for each of the three kinds, 1 + 3 = 4. The diamond balance
    // stays where the first popup left it.
    EXPECT_EQ(nextRuns, 4);
    EXPECT_EQ(data->Diamond(), diamonds + 20);
}

TEST_F(RewardPopupTest, AGunRewardPicksALockedFlaggedGunOrGunZeroWhenNoneIsLeft) {
    const auto config = Halvek::RemoteService::RemoteConfigManager::Instance()->GetSkinConfig();
    // The expected candidates, worked out from the config in ascending id order. The type list may
    // be shorter than the skin list, and an id past its end counts as not flagged.
    std::vector<int> flagged;
    for (std::size_t id = 0; id < config->ListTotalSkin.size(); ++id) {
        if (id < config->TypeSkinResource.size() && config->TypeSkinResource[id] != 0) {
            flagged.push_back(static_cast<int>(id));
        }
    }
    ASSERT_FALSE(flagged.empty());
    // Order counts in this comparison. It has to run before the loop below, which takes guns out
    // of the candidates by unlocking them.
    EXPECT_EQ(RewardPopupBase::GunCandidates(), flagged);

    // Picked and granted until every flagged gun is owned.
    for (std::size_t round = 0; round < flagged.size(); ++round) {
        RewardPopupBase* popup = Open(ItemResourceType::Gun, 0, false, false);
        EXPECT_EQ(popup->titleTxt->text(), "NEW GUN");
        const int picked = popup->skinId;
        EXPECT_NE(std::find(flagged.begin(), flagged.end(), picked), flagged.end()) << picked;
        EXPECT_FALSE(data->CheckGunUnlock(picked));
        for (std::size_t id = 0; id < popup->listGun.size(); ++id) {
            // The list is indexed by gun id, so the entry at the picked id is the only one that
            // may be active.
            EXPECT_EQ(popup->listGun[id]->activeSelf(), static_cast<int>(id) == picked);
        }
        Engine::Testing::Click(test, popup->btn_collectSkin->gameObject());
        EXPECT_TRUE(data->CheckGunUnlock(picked));
        EXPECT_EQ(data->GunSelectedID(), picked);
        ASSERT_TRUE(Closes(popup));
    }
    EXPECT_TRUE(RewardPopupBase::GunCandidates().empty());
    RewardPopupBase* none = Open(ItemResourceType::Gun, 0, false, false);
    EXPECT_EQ(none->skinId, 0);
    Engine::Testing::Click(test, none->btn_collectSkin->gameObject());
    EXPECT_EQ(data->GunSelectedID(), 0);

    // The caller's gun: shown, not unlocked by the popup.
    ASSERT_TRUE(Closes(none));
    // With collect set, value is the gun's id and nothing is picked from the candidates, which are
    // used up by now.
    RewardPopupBase* given = Open(ItemResourceType::Gun, 3, false, true);
    EXPECT_EQ(given->skinId, 3);
    EXPECT_TRUE(given->listGun[3]->activeSelf());
    ExpectNoErrors();
}

TEST_F(RewardPopupTest, EveryAdInTheMoreCoinsPopupPaysItsAmount) {
    const int coins = data->Coin();
    const int amount = MoreCoinPopup::CoinAdsAmount();
    // With an amount of zero the balance checks below would pass without any payment.
    ASSERT_GT(amount, 0);
    auto* popup = CanvasManager::Instance()->Push<MoreCoinPopup>(eUIName::MoreCoin);
    ASSERT_NE(popup, nullptr);
    test.RunFor(0.4);
    EXPECT_EQ(popup->coinFreeAmountTxt->text(), "+" + std::to_string(amount));
    for (int watched = 1; watched <= 2; ++watched) {
        Engine::Testing::Click(test, popup->coinFreeButton->gameObject());
        WatchAd();
        // The first ad gives coins + amount and the second coins + 2 * amount, both in the same
        // open popup.
        EXPECT_EQ(data->Coin(), coins + watched * amount);
        test.RunFor(2.5);
        EXPECT_TRUE(popup->isShowing()) << "it stays open";
    }
    // A tap beside the panel, on the dimmed room.
    test.Tap({15.0f, 300.0f});
    EXPECT_TRUE(Closes(popup));
    ExpectNoErrors();
}

TEST_F(RewardPopupTest, TheBreakShowsTheItemAsWashedSoFarAndContinueResumes) {
    // Half the item washed, as the cleaner publishes it.
    Engine::GameObject* item = GameManager::Instance()->TargetObject();
    ASSERT_NE(item, nullptr);
    auto* washed = item->GetComponentInChildren<Engine::MeshFilter>();
    ASSERT_NE(washed, nullptr);
    std::vector<glm::vec4> colors = washed->mesh()->colors();
    ASSERT_FALSE(colors.empty());
    // Changes every second vertex from index 0: of five colours, those at 0, 2 and 4. The mixed
    // pattern tells a preview with the right colours from one painted in a single colour.
    for (std::size_t i = 0; i < colors.size(); i += 2) {
        colors[i] = {0.0f, 1.0f, 0.0f, 1.0f};
    }
    // The level's own mesh keeps its old colours, since colors is a copy, so the preview can match
    // only by taking them from the published state.
    GameManager::Instance()->state.colors = colors;

    auto* popup = CanvasManager::Instance()->Push<BreakAdsPopup>(eUIName::BreakAdsPopup);
    ASSERT_NE(popup, nullptr);
    test.RunFor(0.4);
    ASSERT_NE(popup->itemPreview.Get(), nullptr);
    auto* preview = popup->itemPreview->GetComponent<Engine::UI::PreviewImage>();
    ASSERT_NE(preview->target(), nullptr);
    auto* shown = preview->target()->GetComponentInChildren<Engine::MeshFilter>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->mesh()->colors(), colors);
    // If the two shared a mesh, recolouring the preview would recolour the item in the level as
    // well.
    EXPECT_NE(shown->mesh(), washed->mesh()) << "a copy of the mesh";

    Engine::Testing::Click(test, popup->btnContinue->gameObject());
    ASSERT_TRUE(Closes(popup));
    EXPECT_EQ(GameManager::Instance()->gameplayStatus, GamePlayState::playing);
    ExpectNoErrors();
}

}  // namespace
