/*
 * Buys, selects and earns skins in the shop and checks the save, the tiles and the recorded events
 * together. A test sets the balance or the owned skins first, then opens the shop, and calls
 * OpenTab before touching knives or hammers. Sent turns the events written so far into short
 * lines, so that results and their order can be compared in one step. The last test looks only at
 * the layout, measured against the ad banner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/canvas/GamePlayFixture.h"
#include "engine/Platform/Screen.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "game/analytics/AnalyticsTestSupport.h"
#include "game/rewards/ShopSkinMenu.h"
#include "game/rewards/SkinShopItem.h"
#include "game/rewards/TabObjectUI.h"

namespace {

// The shop over the level; the offer is the game's own (position i is skin i: 0 owned, 1 for
// 500 coins, 2 for two ads, 3 for 1500 coins, 4 for three ads).
class ShopSkinMenuTest : public GamePlayFixture {
protected:
    ShopSkinMenu* Open() {
        auto* shop = CanvasManager::Instance()->Push<ShopSkinMenu>(eUIName::SkinPopup);
        EXPECT_NE(shop, nullptr);
        test.RunFor(0.6);
        return shop;
    }

    void OpenTab(ShopSkinMenu* shop, SkinShopType kind) {
        // The enum's value is the index of the tab, so the two orders have to agree: Knife is tab
        // 1.
        Engine::Testing::Click(test,
                               shop->tabObjects[static_cast<std::size_t>(kind)]->gameObject());
        test.RunFor(0.3);
    }

    // The events of these names, in order, as "name type state" (or "name use_skin").
    std::vector<std::string> Sent(const std::vector<std::string>& names) {
        std::vector<std::string> sent;
        // Reads the record from the start of the test on each call, so a later call returns the
        // earlier events again along with the new ones.
        for (const nlohmann::json& event : AnalyticsTest::WrittenEvents(test.dataFolder())) {
            const std::string name = event["name"];
            if (std::find(names.begin(), names.end(), name) == names.end()) {
                continue;
            }
            // The values are read as text, the price and ids included: get<std::string>() throws
            // on a JSON number.
            const nlohmann::json& p = event["params"];
            if (name == "game_economy") {
                sent.push_back(name + " " + p["state"].get<std::string>() + " " +
                               p["value"].get<std::string>() + " " +
                               p["location"].get<std::string>());
            } else if (name == "game_skin") {
                // Builds lines such as "game_skin Gun 1 unlock skin_popup", with the id between
                // the kind and the state.
                sent.push_back(name + " " + p["type"].get<std::string>() + " " +
                               p["id"].get<std::string>() + " " + p["state"].get<std::string>() +
                               " " + p["location"].get<std::string>());
            } else {
                // Any other name lands here and must carry use_skin; an event without it needs a
                // branch of its own.
                sent.push_back(name + " " + p["use_skin"].get<std::string>());
            }
        }
        return sent;
    }

    // Hidden parents count, so an object on a hidden page is not shown even when its own flag is
    // on.
    static bool Shown(Engine::Component* component) {
        return component->gameObject()->activeInHierarchy();
    }
    static bool Shown(Engine::GameObject* object) { return object->activeInHierarchy(); }
};

TEST_F(ShopSkinMenuTest, With499CoinsThe500CoinGunOpensMoreCoinsAndChangesNothing) {
    // One coin below the price of 500, the highest balance that must still be refused.
    data->SetCoin(499);
    // The save holds two balances, and both are set to the same amount; the purchase test checks
    // that both then drop to 0.
    data->CoinFake = 499;
    ShopSkinMenu* shop = Open();
    SkinShopItem* tile = shop->gunItems[1].Get();
    // Ties the tile to the offer: with another skin or price here, 499 would no longer be one coin
    // short.
    ASSERT_EQ(tile->idSkin, 1);
    ASSERT_EQ(tile->price, 500);
    Engine::Testing::Click(test, tile->buyCoinBtn->gameObject());
    test.RunFor(0.5);
    EXPECT_TRUE(CanvasManager::Instance()->IsShowing(eUIName::MoreCoin));
    EXPECT_EQ(data->Coin(), 499);
    EXPECT_FALSE(data->CheckGunUnlock(1));
    EXPECT_EQ(data->GunSelectedID(), 0);
    EXPECT_TRUE(Sent({"game_economy", "game_skin"}).empty());
}

TEST_F(ShopSkinMenuTest, With500CoinsTheGunIsBoughtSelectedShownAndReportedInOrder) {
    // Exactly the price, which has to be enough and leaves 500 - 500 = 0.
    data->SetCoin(500);
    data->CoinFake = 500;
    ShopSkinMenu* shop = Open();
    SkinShopItem* tile = shop->gunItems[1].Get();
    Engine::Testing::Click(test, tile->buyCoinBtn->gameObject());
    test.RunFor(0.5);
    EXPECT_EQ(data->Coin(), 0);
    EXPECT_EQ(data->CoinFake, 0);
    EXPECT_TRUE(data->CheckGunUnlock(1));
    EXPECT_EQ(data->GunSelectedID(), 1);
    EXPECT_EQ(shop->currentGunPick, 1);
    EXPECT_TRUE(CanvasManager::Instance()->IsShowing(eUIName::RewardPopup)) << "the new gun";
    EXPECT_FALSE(Shown(tile->lockObject.Get()));
    EXPECT_TRUE(Shown(tile->frameImage.Get()));
    EXPECT_FALSE(Shown(shop->gunItems[0]->frameImage.Get())) << "the old pick's frame goes";
    // Comparing whole vectors checks order and number, so a repeated or extra event fails as well:
    // first the coins are spent, then the gun is unlocked, then selected.
    EXPECT_EQ(Sent({"game_economy", "game_skin"}),
              (std::vector<std::string>{"game_economy spend 500 skin_popup",
                                        "game_skin Gun 1 unlock skin_popup",
                                        "game_skin Gun 1 select skin_popup"}));
}

TEST_F(ShopSkinMenuTest, TouchingAnOwnedKnifeOrHammerSelectsItAndSaysSo) {
    // Unlocked before the shop opens, so a touch on the tile itself selects the skin with no
    // buying step.
    data->UnlockKnife(1);
    data->UnlockHammer(2);
    ShopSkinMenu* shop = Open();
    OpenTab(shop, SkinShopType::Knife);
    EXPECT_TRUE(shop->tabObjects[1]->IsSelected());
    EXPECT_FALSE(shop->tabObjects[0]->IsSelected());
    // Two knives: the other positions of the offer show no tile.
    EXPECT_TRUE(Shown(shop->knifeItems[1].Get()));
    EXPECT_FALSE(Shown(shop->knifeItems[2].Get()));
    Engine::Testing::Click(test, shop->knifeItems[1]->gameObject());
    EXPECT_EQ(data->KnifeSelectedID(), 1);

    OpenTab(shop, SkinShopType::Hammer);
    Engine::Testing::Click(test, shop->hammerItems[2]->gameObject());
    EXPECT_EQ(data->HammerSelectedID(), 2);
    // The event names do not follow the kinds: the knife is reported as skin_cuttingboard and the
    // hammer as skin_plate, each with the chosen id.
    EXPECT_EQ(Sent({"skin_cuttingboard", "skin_plate"}),
              (std::vector<std::string>{"skin_cuttingboard 1", "skin_plate 2"}));
}

// Hammer 2 takes two ads (the offer's unlock kind at its position): each ad watched is saved
// in the kind's own record and shown on the button; the last unlocks and selects it.
TEST_F(ShopSkinMenuTest, AnAdSkinTakesItsAdsEachSavedAndShownAndTheLastUnlocksIt) {
    using Halvek::SaveData::SkinAdsProgress;
    ShopSkinMenu* shop = Open();
    EXPECT_EQ(shop->gunItems[2]->adsProgressTxt->text(), "0/2");
    EXPECT_EQ(shop->gunItems[4]->adsProgressTxt->text(), "0/3");
    OpenTab(shop, SkinShopType::Hammer);
    SkinShopItem* tile = shop->hammerItems[2].Get();
    ASSERT_EQ(tile->skinPlayerType, SkinPlayerType::Ads);
    ASSERT_EQ(tile->adsNeeded, 2);
    EXPECT_TRUE(Shown(tile->buyAdsBtn.Get()));
    EXPECT_FALSE(Shown(tile->buyCoinBtn.Get()));
    EXPECT_EQ(tile->adsProgressTxt->text(), "0/2");

    // One whole ad per call: press the tile's button, wait up to 20 * 60 = 1200 steps for the ad,
    // close it, and let the shop update for half a second.
    auto watchAd = [&] {
        Engine::Testing::Click(test, tile->buyAdsBtn->gameObject());
        ASSERT_TRUE(test.StepUntil([] { return ShownAd() != nullptr; }, 20 * 60));
        Engine::Testing::Click(test, ShownAd()->closeButton->gameObject());
        test.RunFor(0.5);
    };
    watchAd();
    EXPECT_FALSE(data->CheckHammerUnlock(2)) << "one ad of two";
    EXPECT_EQ(data->ListSkinAdsID(), std::vector<SkinAdsProgress>{SkinAdsProgress(2002, 1)});
    EXPECT_EQ(tile->adsProgressTxt->text(), "1/2");
    EXPECT_TRUE(Shown(tile->lockObject.Get()));
    EXPECT_TRUE(Sent({"game_skin"}).empty());
    OpenTab(shop, SkinShopType::Gun);
    EXPECT_EQ(shop->gunItems[2]->adsProgressTxt->text(), "0/2") << "gun 2 has its own count";

    // The hammers have to be back on the screen first, because watchAd clicks this tile's button.
    OpenTab(shop, SkinShopType::Hammer);
    watchAd();
    EXPECT_TRUE(data->CheckHammerUnlock(2));
    EXPECT_EQ(data->HammerSelectedID(), 2);
    // The second ad raises the count in the record that is already there, from 1 to 2, so the list
    // still has one entry, and it stays after the unlock.
    EXPECT_EQ(data->ListSkinAdsID(), std::vector<SkinAdsProgress>{SkinAdsProgress(2002, 2)});
    EXPECT_FALSE(Shown(tile->buyAdsBtn.Get()));
    EXPECT_FALSE(CanvasManager::Instance()->IsShowing(eUIName::RewardPopup)) << "guns only";
    EXPECT_EQ(Sent({"game_skin"}),
              (std::vector<std::string>{"game_skin Hammer 2 unlock skin_popup",
                                        "game_skin Hammer 2 select skin_popup"}));
}

// The bottom banner comes a second after start; the shop's panel, its lowest tiles with it, stays
// above it (and under the currency bar's top).
TEST_F(ShopSkinMenuTest, WithTheBannerUpThePanelAndItsLowestTilesStayAboveIt) {
    test.RunFor(1.2);
    AdsFake* banner = nullptr;
    for (AdsFake* ad : Engine::FindObjectsOfType<AdsFake>()) {
        // Ads are told apart by object name, since the rewarded video is an AdsFake too. The last
        // match is kept, and null means there was none.
        banner = ad->gameObject()->name().find("Banner") != std::string::npos ? ad : banner;
    }
    ASSERT_NE(banner, nullptr);
    ShopSkinMenu* shop = Open();
    // Brings the layout up to date now, so that the corners read below belong to the final
    // positions.
    Engine::UI::Canvas::ForceUpdateCanvases();
    // Corner 0 gives the lower edge and corner 2, diagonally opposite, the upper one; y grows
    // upwards.
    const auto bottomOf = [](Engine::Component* element) {
        return static_cast<Engine::UI::RectTransform*>(element->transform())
            ->GetWorldCorners()[0]
            .y;
    };
    const auto topOf = [](Engine::Component* element) {
        return static_cast<Engine::UI::RectTransform*>(element->transform())
            ->GetWorldCorners()[2]
            .y;
    };
    const float bannerTop = topOf(banner);
    // With the banner's top at 0, the checks below would hold for nearly anything on the screen.
    ASSERT_GT(bannerTop, 0.0f);
    Engine::Transform* panel = shop->popup->transform()->Find("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_GT(static_cast<Engine::UI::RectTransform*>(panel)->GetWorldCorners()[0].y, bannerTop);
    for (SkinShopItem* tile : {shop->gunItems[4].Get(), shop->gunItems[5].Get()}) {
        EXPECT_GT(bottomOf(tile), bannerTop) << tile->gameObject()->name();
    }
    EXPECT_LT(topOf(shop->closeButton.Get()), static_cast<float>(Engine::Screen::height()));
}

}  // namespace
