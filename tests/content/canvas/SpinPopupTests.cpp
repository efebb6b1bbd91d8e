#include <gtest/gtest.h>

#include <memory>

#include "content/canvas/GamePlayFixture.h"
#include "engine/UI/Text.h"
#include "game/core/DateTime.h"
#include "game/rewards/PieceController.h"
#include "game/rewards/RewardPopupBase.h"
#include "game/rewards/SpinPopup.h"

namespace {

using namespace DuraVediZozave::Spin;
using Halvek::DateTime;
using Halvek::TimeSpan;
namespace Kit = DuraVediZozave::Spin;

std::shared_ptr<SpinConfigResources> OnePiece(Type type, Kit::CurrencyType currency, ItemTypes item,
                                              int value) {
    auto asset = std::make_shared<SpinConfigResources>();
    asset->TimeResetSpin = 3600;
    asset->CoinRewardFullSkin = 500;
    SpinInfo piece;
    piece.Configs.push_back({type, currency, item, value});
    piece.Rate = 1;
    asset->Config = {piece};
    return asset;
}

// The wheel popup over the level and a wall clock the test moves.
class SpinPopupTest : public GamePlayFixture {
protected:
    void SetUp() override {
        GamePlayFixture::SetUp();
        DateTime::SetNowSource([this] { return now; });
    }
    void TearDown() override { DateTime::SetNowSource({}); }

    // Opens the popup with `asset` (the game's own when null).
    SpinPopup* Open(std::shared_ptr<const SpinConfigResources> asset = nullptr) {
        auto* popup = CanvasManager::Instance()->Push<SpinPopup>(eUIName::SpinPopup);
        EXPECT_NE(popup, nullptr);
        if (asset) {
            popup->asset = std::move(asset);
            CanvasManager::Instance()->Pop(popup);
            popup = CanvasManager::Instance()->Push<SpinPopup>(eUIName::SpinPopup);
        }
        test.RunFor(0.5);
        return popup;
    }

    void Close(SpinPopup* popup) {
        Engine::Testing::Click(test, popup->closeButton->gameObject());
        EXPECT_TRUE(test.StepUntil([&] { return !popup->isShowing(); }, 120));
    }

    // Presses the shown spin button, waits until the wheel has stopped, and collects what the
    // reward popups that follow offer (the prize, then the progress bonus when there is one).
    void SpinWith(SpinPopup* popup, Engine::UI::Button* button) {
        Engine::Testing::Click(test, button->gameObject());
        ASSERT_TRUE(popup->wheel->IsSpinning());
        ASSERT_TRUE(test.StepUntil([&] { return !popup->wheel->IsSpinning(); }, 10 * 60));
        CollectRewards();
    }

    // Collects every reward popup that opens within a second of the last one going.
    void CollectRewards() {
        auto* registry = CanvasManager::Instance();
        while (test.StepUntil([&] { return registry->IsShowing(eUIName::RewardPopup); }, 60)) {
            test.RunFor(0.5);
            auto* reward = registry->FindEnabling<RewardPopupBase>(eUIName::RewardPopup);
            Engine::UI::Button* collect = reward->btn_collect->gameObject()->activeInHierarchy()
                                              ? reward->btn_collect.Get()
                                              : reward->btn_collectSkin.Get();
            Engine::Testing::Click(test, collect->gameObject());
            ASSERT_TRUE(test.StepUntil([&] { return !reward->isShowing(); }, 10 * 60));
            ++collected;
        }
    }

    static bool Shown(Engine::Component* component) {
        return component->gameObject()->activeInHierarchy();
    }

    DateTime now{2027, 3, 10, 12, 0, 0};
    int collected = 0;
};

TEST_F(SpinPopupTest, TheFreeSpinComesBackAfterItsCooldownCountedOnTheWallClock) {
    SpinPopup* popup =
        Open(OnePiece(Type::Currency, Kit::CurrencyType::Gold, ItemTypes::None, 100));
    ASSERT_TRUE(data->CanSpin());
    EXPECT_TRUE(Shown(popup->freeSpinButton.Get()));
    EXPECT_FALSE(Shown(popup->adSpinButton.Get()));
    const int coins = data->Coin();
    SpinWith(popup, popup->freeSpinButton.Get());
    EXPECT_EQ(data->Coin(), coins + 100);
    EXPECT_FALSE(data->CanSpin());
    EXPECT_FALSE(Shown(popup->freeSpinButton.Get()));
    EXPECT_TRUE(Shown(popup->adSpinButton.Get()));
    EXPECT_TRUE(Shown(popup->timerText.Get()));
    Close(popup);
    // The spin's seconds while the popup was shown are counted already.
    const float atClose = data->CountDownTimeSpin();
    EXPECT_GT(atClose, 3600.0f - 30.0f);
    EXPECT_LT(atClose, 3600.0f);

    // Away 30 minutes (the countdown stands still while the popup is closed).
    now = now + TimeSpan::FromSeconds(30 * 60);
    EXPECT_FALSE(SpinPopup::FreeSpinReady());
    popup = Open();
    EXPECT_NEAR(data->CountDownTimeSpin(), atClose - 1800.0f, 1.0f);
    EXPECT_EQ(popup->timerText->text().rfind("FREE SPIN IN 00:29:", 0), 0u)
        << popup->timerText->text();
    // It counts down on real time while shown.
    const float left = data->CountDownTimeSpin();
    test.RunFor(3.0);
    EXPECT_NEAR(data->CountDownTimeSpin(), left - 3.0f, 1.0f);
    Close(popup);

    // 61 minutes after the spin: the badge shows before the popup is opened, and the spin is
    // free again once it is.
    now = now + TimeSpan::FromSeconds(31 * 60);
    EXPECT_TRUE(SpinPopup::FreeSpinReady());
    EXPECT_FALSE(data->CanSpin());
    popup = Open();
    EXPECT_TRUE(data->CanSpin());
    EXPECT_TRUE(Shown(popup->freeSpinButton.Get()));
    EXPECT_FALSE(Shown(popup->adSpinButton.Get()));
    EXPECT_FLOAT_EQ(data->CountDownTimeSpin(), 3600.0f);
    ExpectNoErrors();
}

TEST_F(SpinPopupTest, AnAdSpinSpinsWithoutRestartingTheCountdown) {
    SpinPopup* popup = Open(OnePiece(Type::Currency, Kit::CurrencyType::Gold, ItemTypes::None, 50));
    SpinWith(popup, popup->freeSpinButton.Get());
    test.RunFor(10.0);
    const float left = data->CountDownTimeSpin();
    ASSERT_LT(left, 3600.0f - 10.0f);
    const int coins = data->Coin();

    Engine::Testing::Click(test, popup->adSpinButton->gameObject());
    ASSERT_TRUE(test.StepUntil([] { return ShownAd() != nullptr; }, 20 * 60));
    EXPECT_FALSE(popup->wheel->IsSpinning()) << "no spin before the ad is watched";
    Engine::Testing::Click(test, ShownAd()->closeButton->gameObject());
    ASSERT_TRUE(test.StepUntil([&] { return popup->wheel->IsSpinning(); }, 120));
    ASSERT_TRUE(test.StepUntil([&] { return !popup->wheel->IsSpinning(); }, 10 * 60));
    CollectRewards();
    EXPECT_EQ(data->Coin(), coins + 50);
    EXPECT_LT(data->CountDownTimeSpin(), left) << "the countdown went on";
    EXPECT_EQ(data->ProgressSpinRewardCurrentCount(), 2);
}

TEST_F(SpinPopupTest, TheProgressPaysCoinsAtThreeAndAGunAtSixOrCoinsWhenEveryGunIsOwned) {
    struct Case {
        const char* name;
        int countBefore;
        bool everyGunOwned;
        int bonusCoins;
        bool gunGranted;
    };
    const Case cases[] = {
        {"third spin", 2, false, 200, false},
        {"sixth spin, a gun left", 5, false, 0, true},
        {"sixth spin, every gun owned", 5, true, 200, false},
        {"fourth spin", 3, false, 0, false},
    };
    SpinPopup* popup = Open(OnePiece(Type::Currency, Kit::CurrencyType::Gold, ItemTypes::None, 10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data->SetListGunUnlockedID({0});
        if (c.everyGunOwned) {
            for (int id : GameData::ListTotalSkin()) {
                data->UnlockGun(id);
            }
        }
        data->SetProgressSpinRewardCurrentCount(c.countBefore);
        data->SetCanSpin(true);
        Close(popup);
        popup = Open();
        const int coins = data->Coin();
        const std::size_t guns = data->ListGunUnlockedID().size();
        SpinWith(popup, popup->freeSpinButton.Get());
        EXPECT_EQ(data->Coin(), coins + 10 + c.bonusCoins);
        EXPECT_EQ(data->ListGunUnlockedID().size(), guns + (c.gunGranted ? 1 : 0));
        EXPECT_EQ(data->ProgressSpinRewardCurrentCount(), (c.countBefore + 1) % 6);
        EXPECT_EQ(popup->spinRewardProgressType, ItemResourceType::None) << "the bonus was opened";
        EXPECT_EQ(data->SpinRewardProgressType(), 0) << "and is not kept";
    }
}

// The bonus of the bar's third step is saved from the spin until it is collected: a game closed
// before that (here: the popup gone while the prize was up) pays it at the next opening, once.
TEST_F(SpinPopupTest, AProgressBonusNotCollectedIsSavedAndPaidAtTheNextOpening) {
    SpinPopup* popup = Open(OnePiece(Type::Currency, Kit::CurrencyType::Gold, ItemTypes::None, 10));
    data->SetProgressSpinRewardCurrentCount(2);
    Engine::Testing::Click(test, popup->freeSpinButton->gameObject());
    EXPECT_EQ(data->SpinRewardProgressType(), static_cast<int>(ItemResourceType::Coin))
        << "saved with the step";
    ASSERT_TRUE(test.StepUntil([&] { return !popup->wheel->IsSpinning(); }, 10 * 60));
    auto* registry = CanvasManager::Instance();
    ASSERT_TRUE(test.StepUntil([&] { return registry->IsShowing(eUIName::RewardPopup); }, 60));
    // Both popups go without the prize being collected, as when the game is closed.
    registry->Pop(registry->FindEnabling<RewardPopupBase>(eUIName::RewardPopup));
    registry->Pop(popup);
    test.RunFor(0.5);
    EXPECT_EQ(data->SpinRewardProgressType(), static_cast<int>(ItemResourceType::Coin));

    const int coins = data->Coin();
    popup = Open();
    CollectRewards();
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(data->Coin(), coins + SpinPopup::kProgressCoins);
    EXPECT_EQ(data->SpinRewardProgressType(), static_cast<int>(ItemResourceType::None));
    Close(popup);
    collected = 0;
    popup = Open();
    CollectRewards();
    EXPECT_EQ(collected, 0) << "paid once";
    EXPECT_EQ(data->Coin(), coins + SpinPopup::kProgressCoins);
}

TEST_F(SpinPopupTest, ToolAndSkinPiecesGrantALockedOneOrTheCoinsTheyShow) {
    // A knife piece while a knife is locked: a random locked knife, unlocked and selected.
    SpinPopup* popup = Open(OnePiece(Type::Item, Kit::CurrencyType::None, ItemTypes::Knife, 500));
    ASSERT_FALSE(data->CheckKnifeUnlock(1));
    EXPECT_TRUE(popup->wheel->listPieceController[0]->txt_value->text().empty());
    int coins = data->Coin();
    SpinWith(popup, popup->freeSpinButton.Get());
    EXPECT_TRUE(data->CheckKnifeUnlock(1));
    EXPECT_EQ(data->KnifeSelectedID(), 1);
    EXPECT_EQ(data->Coin(), coins);

    // Every knife owned: the piece shows and pays CoinRewardFullSkin.
    data->SetCanSpin(true);
    Close(popup);
    popup = Open();
    EXPECT_EQ(popup->wheel->listPieceController[0]->txt_value->text(), "500");
    coins = data->Coin();
    SpinWith(popup, popup->freeSpinButton.Get());
    EXPECT_EQ(data->Coin(), coins + 500);

    // A skin piece whose skin is owned with no skin left to offer: 1000 coins.
    Close(popup);
    for (int id : GameData::ListTotalSkin()) {
        data->UnlockSkin(id);
    }
    data->SetCanSpin(true);
    data->SetProgressSpinRewardCurrentCount(0);
    popup = Open(OnePiece(Type::Item, Kit::CurrencyType::None, ItemTypes::Skin, 1));
    EXPECT_EQ(data->ListIdSkinSpin(), GameData::IdList{-1});
    EXPECT_EQ(popup->wheel->listPieceController[0]->txt_value->text(), "1000");
    coins = data->Coin();
    SpinWith(popup, popup->freeSpinButton.Get());
    EXPECT_EQ(data->Coin(), coins + 1000);
    ExpectNoErrors();
}

TEST_F(SpinPopupTest, ASkinPieceOffersItsOwnSkinThenALockedOne) {
    SpinPopup* popup = Open(OnePiece(Type::Item, Kit::CurrencyType::None, ItemTypes::Skin, 2));
    EXPECT_EQ(data->ListIdSkinSpin(), GameData::IdList{2});
    SpinWith(popup, popup->freeSpinButton.Get());
    EXPECT_TRUE(data->CheckSkinUnlock(2));
    Close(popup);
    data->SetCanSpin(true);
    popup = Open();
    ASSERT_EQ(data->ListIdSkinSpin().size(), 1u);
    const int offered = data->ListIdSkinSpin()[0];
    EXPECT_FALSE(data->CheckSkinUnlock(offered)) << offered;
    EXPECT_NE(offered, -1);
}

}  // namespace
