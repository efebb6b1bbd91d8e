/*
 * Checks the auction in three pieces: the popup where raised hands hide their prices, the
 * auctioneer who reacts to a sale, and the room that stages the relic. In the popup the first tap
 * reveals a price for free, later reveals go through a rewarded ad, and a tap on a revealed hand
 * sells. The sale posts AuctionSell, the auctioneer plays her clips and posts DoneAuction, and
 * that event closes the popup and moves the level on. The pieces are tested apart, so a test posts
 * the other side's event itself.
 */
#include "game/home/AuctionPopup.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "../ads/AdsTestSupport.h"
#include "HomeTestSupport.h"
#include "engine/Animation/AnimationClip.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/UI/Button.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "game/config/GameConfig.h"
#include "game/home/AuctionRoom.h"
#include "game/home/CurrencyManager.h"
#include "game/home/GirlAuctionController.h"
#include "game/home/HomeManager.h"

namespace {

using Engine::GameObject;
using Engine::Ref;

// Prices of every level: sellValue 100 + 10 i, sell1Value 500 + i, sell2Value 900 + i.
std::shared_ptr<ItemCollectionData> AuctionCatalogue() {
    auto levels = HomeTest::Catalogue();
    for (std::size_t i = 0; i < levels->listItemCollection.size(); ++i) {
        // The three prices lie far enough apart to tell which reveal produced one: level index 7
        // has 170, 507 and 907.
        levels->listItemCollection[i].sell1Value = 500 + static_cast<int>(i);
        levels->listItemCollection[i].sell2Value = 900 + static_cast<int>(i);
    }
    return levels;
}

// The auction screen's parts, laid out by hand: three hands with their poses and faces.
void BuildTestAuction(GameObject& root) {
    auto* popup = root.AddComponent<AuctionPopup>();
    popup->uiType = eUIType::Popup;
    Engine::Transform* t = root.transform();
    // The popup's lists run in parallel: entry i of each belongs to hand i, and BtnClick takes the
    // same index. An entry missing from one list would pair a hand with another hand's price or
    // face.
    for (int i = 0; i < AuctionPopup::kOfferCount; ++i) {
        const std::string n = std::to_string(i);
        auto* hand = GameObject::Create<Engine::UI::RectTransform>("Hand" + n, t);
        auto* start = GameObject::Create<Engine::UI::RectTransform>("Start" + n, t);
        // Hands rest at y -800 and rise to y -200. The hand itself is not placed here; the popup
        // puts it at its start position when it opens.
        start->transform()->SetLocalPosition({100.0f * i, -800.0f, 0.0f});
        auto* raised = GameObject::Create<Engine::UI::RectTransform>("Raised" + n, t);
        raised->transform()->SetLocalPosition({100.0f * i, -200.0f, 0.0f});
        popup->listHand.emplace_back(hand->transform());
        popup->listHandStartPos.emplace_back(start->transform());
        popup->listHandPos.emplace_back(raised->transform());
        // The three faces and the price hang under the hand, so they move with it.
        popup->listSellObj.emplace_back(GameObject::Create("Sell" + n, hand->transform()));
        popup->listDealAdsObj.emplace_back(GameObject::Create("Ads" + n, hand->transform()));
        popup->listDealFreeObj.emplace_back(GameObject::Create("Free" + n, hand->transform()));
        auto* price = GameObject::Create<Engine::UI::RectTransform>("Price" + n, hand->transform())
                          ->AddComponent<Engine::UI::Text>();
        popup->listPriceTxt.emplace_back(price);
        // The cast holds because the hand was created with a RectTransform above.
        popup->listStartCoinPos.emplace_back(
            static_cast<Engine::UI::RectTransform*>(hand->transform()));
    }
    popup->tutContent = GameObject::Create("Tut", t);
    popup->blockClick = GameObject::Create("Block", t);
}

// A fresh world with ads, a registry that knows this one popup, and a catalogue with three prices
// per level. `ads` must stay declared before `registry`, whose initializer uses ads.test; it is
// also destroyed after it.
struct AuctionFixture {
    AuctionFixture()
        : registry(ads.test, {}, {{eUIName::AuctionPopup, eUIType::Popup, Template()}}) {
        Engine::World::BuildScope scope(ads.test.world());
        auto* config = GameObject::Create("GameConfig")->AddComponent<GameConfig>();
        config->itemCollectionData = AuctionCatalogue();
        ads.Start();
        // A rewarded ad is ready from the start, so a tap on a paid reveal leads to a request the
        // test can answer.
        ads.adapter->rewardReady = true;
        // A static flag, set again for each fixture because a finished sale turns it off.
        HomeManager::startGame = true;
    }

    static Engine::PrefabRef Template() {
        auto prefab = std::make_shared<Engine::Prefab>();
        prefab->name = "AuctionPopup";
        prefab->makeTransform = [] { return std::make_unique<Engine::UI::RectTransform>(); };
        prefab->build = BuildTestAuction;
        return prefab;
    }

    AuctionPopup* Open(int level) {
        // The level is stored before the popup is pushed, since prices, the hint and the start
        // event depend on it.
        ads.data->SetCurrentLevel(level);
        // The result is null if the push yields no AuctionPopup. Price reads through this pointer,
        // so Open has to come first.
        popup = dynamic_cast<AuctionPopup*>(registry.manager->Push(eUIName::AuctionPopup));
        return popup;
    }
    // The hands are up: 1 s, then 0.1 s and a 1 s rise for the first.
    void RaiseHands() { ads.test.RunFor(3.5, 0.05); }

    bool Shown(const std::vector<Ref<GameObject>>& faces, int i) const {
        return faces[static_cast<std::size_t>(i)]->activeSelf();
    }
    std::string Price(int i) const {
        return popup->listPriceTxt[static_cast<std::size_t>(i)]->text();
    }
    // Answers the pending rewarded ad.
    void AnswerAd(bool success) {
        // Runs the callback the popup left with the ad adapter, as a closing ad would. The frame
        // of zero length after it lets the answer be handled without moving any animation on.
        AdsManager::Answer(ads.adapter->mRewardedAdCallback, success);
        ads.test.Step(1, 0.0);
    }
    int Coins() const { return ads.data->Coin(); }
    // Counts exact matches of the name in what the main sink has received so far.
    int EventCount(const std::string& name) const {
        int count = 0;
        for (const auto& event : ads.mainSink->received) {
            count += event.name == name ? 1 : 0;
        }
        return count;
    }

    AdsTest::AdsFixture ads{true};
    HomeTest::Registry registry;
    AuctionPopup* popup = nullptr;
};

TEST(AuctionPopup, HandsRiseOneByOneAndTapsWaitForTheFirst) {
    AuctionFixture f;
    AuctionPopup* popup = f.Open(5);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->blockClick->activeSelf());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.Price(i), "???");
        EXPECT_TRUE(f.Shown(popup->listDealFreeObj, i));
        EXPECT_FALSE(f.Shown(popup->listDealAdsObj, i));
        EXPECT_FALSE(f.Shown(popup->listSellObj, i));
        EXPECT_FLOAT_EQ(popup->listHand[static_cast<std::size_t>(i)]->localPosition().y, -800.0f);
    }
    // The event carries the level index plus one, so index 5 reports as 6.
    EXPECT_EQ(f.EventCount("Auction_Start_6"), 1);
    // The first hand arrives at 2.1 s, so the checks at 2.0 s and 2.2 s stand on either side of
    // the moment taps are let through.
    f.ads.test.RunFor(2.0, 0.05);  // the first hand is still rising
    EXPECT_TRUE(popup->blockClick->activeSelf());
    f.ads.test.RunFor(0.2, 0.05);
    EXPECT_FALSE(popup->blockClick->activeSelf()) << "free once the first hand is up";
    EXPECT_FALSE(popup->tutContent->activeSelf()) << "the hint is for level index 3 only";
    f.RaiseHands();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(popup->listHand[static_cast<std::size_t>(i)]->localPosition().y, -200.0f,
                    1e-3f);
    }
}

// The price follows the order of reveals, whichever hand is chosen.
TEST(AuctionPopup, RevealOrderDecidesThePrice) {
    struct Case {
        std::array<int, 3> order;
    };
    // For level index 7 the prices are 170, 507 and 907. With the order 2, 0, 1, hand 2 shows 170,
    // hand 0 shows 507 and hand 1 shows 907.
    const int level = 7;
    const std::array<int, 3> prices = {100 + 10 * level, 500 + level, 900 + level};
    for (const Case& c : {Case{{2, 0, 1}}, Case{{0, 1, 2}}, Case{{1, 2, 0}}}) {
        SCOPED_TRACE(std::to_string(c.order[0]) + std::to_string(c.order[1]) +
                     std::to_string(c.order[2]));
        // A new fixture per order, because the popup keeps count of its reveals and the next price
        // depends on that count.
        AuctionFixture f;
        AuctionPopup* popup = f.Open(level);
        f.RaiseHands();
        const int coins = f.Coins();
        popup->BtnClick(c.order[0]);
        EXPECT_EQ(f.Price(c.order[0]), std::to_string(prices[0]));
        EXPECT_TRUE(f.Shown(popup->listSellObj, c.order[0]));
        // The free reveal is used up by one hand, so the other two switch from the free face to
        // the ad face at once.
        for (int other : {c.order[1], c.order[2]}) {
            EXPECT_EQ(f.Price(other), "???");
            EXPECT_TRUE(f.Shown(popup->listDealAdsObj, other)) << "later reveals need an ad";
            EXPECT_FALSE(f.Shown(popup->listDealFreeObj, other));
        }
        for (int step = 1; step < 3; ++step) {
            // The tap just asks for the ad; the price appears when the ad is answered with
            // success.
            popup->BtnClick(c.order[static_cast<std::size_t>(step)]);
            EXPECT_EQ(f.Price(c.order[static_cast<std::size_t>(step)]), "???")
                << "nothing before the ad closes";
            f.AnswerAd(true);
            EXPECT_EQ(f.Price(c.order[static_cast<std::size_t>(step)]),
                      std::to_string(prices[static_cast<std::size_t>(step)]));
        }
        EXPECT_EQ(popup->auctionCount, 3);
        EXPECT_EQ(f.Coins(), coins) << "reveals pay nothing";
    }
}

// A failed ad must leave the reveal count alone, because that count picks the next price. After
// the free reveal and one failure it is still 1, so the retry shows 504 and not 904.
TEST(AuctionPopup, AFailedAdCostsNothingAndCanBeTriedAgain) {
    AuctionFixture f;
    AuctionPopup* popup = f.Open(4);
    f.RaiseHands();
    popup->BtnClick(1);
    const int coins = f.Coins();
    popup->BtnClick(0);
    EXPECT_TRUE(popup->adPending());
    EXPECT_EQ(popup->adsAnswered(), 0);
    // While an ad is pending this tap is dropped, not queued: hand 2 is still hidden after the
    // answer, and one answer is counted.
    popup->BtnClick(2);  // a second reveal waits for the ad already asked for
    f.AnswerAd(false);
    EXPECT_FALSE(popup->adPending());
    EXPECT_EQ(popup->adsAnswered(), 1) << "one ad asked for, one answer";
    EXPECT_EQ(f.Price(0), "???");
    EXPECT_EQ(f.Price(2), "???");
    EXPECT_EQ(popup->auctionCount, 1);
    EXPECT_TRUE(f.Shown(popup->listDealAdsObj, 0));
    EXPECT_EQ(f.Coins(), coins);
    popup->BtnClick(0);
    f.AnswerAd(true);
    EXPECT_EQ(f.Price(0), std::to_string(500 + 4)) << "the first successful ad reveal";
}

// The first tap on hand 2 reveals its price, the second sells for it: 100 + 10 x 20 = 300 coins.
TEST(AuctionPopup, SellingRightAfterTheFreeRevealPaysAndEndsOnTheAuctioneer) {
    AuctionFixture f;
    AuctionPopup* popup = f.Open(20);
    f.RaiseHands();
    popup->BtnClick(2);
    const int coins = f.Coins();
    int sells = 0;
    // The callback refers to a local counter, so it is removed again as soon as the sale has been
    // made.
    auto onSell = Halvek::EventCallback([&sells](Engine::Component*, const std::any&) { ++sells; });
    Halvek::EventDispatcher::RegisterListener(Halvek::EventID::AuctionSell, onSell);
    popup->BtnClick(2);
    Halvek::EventDispatcher::RemoveListener(Halvek::EventID::AuctionSell, onSell);
    EXPECT_EQ(sells, 1);
    EXPECT_EQ(f.Coins(), coins + 100 + 10 * 20) << "credited at once";
    EXPECT_TRUE(popup->blockClick->activeSelf());
    EXPECT_EQ(f.Price(0), "???");
    EXPECT_EQ(f.Price(1), "???");
    EXPECT_EQ(f.EventCount("game_economy"), 1);
    // Hand 0 is still hidden, so before the sale this tap would have asked for an ad; the empty
    // callback shows that none was requested.
    popup->BtnClick(0);
    EXPECT_FALSE(f.ads.adapter->mRewardedAdCallback) << "no taps after the sale";

    EXPECT_EQ(f.ads.data->CurrentLevel(), 20) << "the level waits for the auctioneer";
    // Stands in for the auctioneer, who is not part of this fixture. Up to this event the popup
    // stays on the old level, so the celebration can play out first.
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::DoneAuction, nullptr);
    f.ads.test.Step(1, 0.0);
    EXPECT_FALSE(popup->isShowing());
    EXPECT_EQ(f.ads.data->CurrentLevel(), 21);
    EXPECT_EQ(f.ads.data->CabinetCollectionCount(), 2) << "the second room opens at 21";
    EXPECT_FALSE(HomeManager::startGame) << "the reload opens the home menu";
    EXPECT_TRUE(f.ads.data->ListItemCollectedID().empty()) << "the relic was sold, not collected";
    // Index plus one again: the sold level has index 20 and is reported as 21.
    EXPECT_EQ(f.EventCount("Auction_Com_21"), 1);
}

TEST(AuctionPopup, TheHintShowsOnLevelIndexThreeUntilTheFreeReveal) {
    AuctionFixture f;
    AuctionPopup* popup = f.Open(3);
    // The hint waits for the hands: it is hidden on opening even at the right level, shows once
    // they are up and goes away with the first tap.
    EXPECT_FALSE(popup->tutContent->activeSelf());
    f.RaiseHands();
    EXPECT_TRUE(popup->tutContent->activeSelf());
    popup->BtnClick(0);
    EXPECT_FALSE(popup->tutContent->activeSelf());
}

// A reveal alone does not finish the auction. DoneAuction arriving after the popup was closed
// unsold must leave the level at 6, or the player would skip a relic.
TEST(AuctionPopup, ClosedBeforeASaleNothingAdvances) {
    AuctionFixture f;
    AuctionPopup* popup = f.Open(6);
    f.RaiseHands();
    popup->BtnClick(0);
    f.registry.manager->Pop(eUIType::Popup);
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::DoneAuction, nullptr);
    EXPECT_FALSE(popup->isShowing());
    EXPECT_EQ(f.ads.data->CurrentLevel(), 6);
}

// The auctioneer: the gavel shows on the sale, the clip's events play the hit, pick a
// celebration and end the auction.
TEST(GirlAuctionController, TheSaleDrivesTheGavelTheCelebrationAndTheEnd) {
    Engine::Testing::TestWorld test;
    auto fall = std::make_shared<Engine::AnimationClip>("Sell");
    // The event at 0.3 s is the hit, the one at 0.5 s ends the strike. The checks at 0.4 s and 0.6
    // s fall after one and after the other.
    fall->Event(0.3f, "EventHammerTouch").Event(0.5f, "EventDoneHammer");
    auto cheer = std::make_shared<Engine::AnimationClip>("Victory");
    cheer->SetLength(1.0f).Event(1.0f, "EventDoneVictory");
    auto controller = std::make_shared<Engine::AnimatorController>("Girl");
    controller->AddTrigger("Sell").AddInt("vic");
    controller->AddState("Idle");
    controller->AddState("Sell", fall);
    controller->AddState("Victory", cheer);
    controller->AddTransition("Idle", "Sell").If("Sell");
    // "vic" is -1 while no celebration has been picked. Both picks, 0 and 1, are greater than
    // -0.5, so setting either one opens the way to Victory.
    controller->AddTransition("Sell", "Victory").Greater("vic", -0.5f);

    GirlAuctionController* girl = nullptr;
    {
        Engine::World::BuildScope scope(test.world());
        GameObject* object = GameObject::Create("Girl");
        auto* animator = object->AddComponent<Engine::Animator>();
        animator->SetController(controller);
        GameObject* gavel = GameObject::Create("Gavel", object->transform());
        girl = object->AddComponent<GirlAuctionController>();
        girl->animator = animator;
        girl->hammer = gavel;
    }
    // One frame of zero length lets the component set itself up: the gavel is hidden and "vic"
    // goes to -1, which keeps the Victory transition shut.
    test.Step(1, 0.0);
    EXPECT_FALSE(girl->hammer->activeSelf());
    EXPECT_EQ(girl->animator->GetInteger("vic"), -1);
    int done = 0;
    auto onDone = Halvek::EventCallback([&done](Engine::Component*, const std::any&) { ++done; });
    Halvek::EventDispatcher::RegisterListener(Halvek::EventID::DoneAuction, onDone);
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::AuctionSell, nullptr);
    EXPECT_TRUE(girl->hammer->activeSelf());
    test.RunFor(0.4, 0.05);
    EXPECT_TRUE(girl->hammer->activeSelf());
    test.RunFor(0.2, 0.05);
    EXPECT_FALSE(girl->hammer->activeSelf()) << "put down after the hit";
    const int vic = girl->animator->GetInteger("vic");
    // Either celebration is accepted, so the test does not depend on which one is picked.
    EXPECT_TRUE(vic == 0 || vic == 1);
    EXPECT_EQ(done, 0);
    // Victory lasts 1 s and its event sits at the very end; 1.2 s leaves room for the change of
    // state before it.
    test.RunFor(1.2, 0.05);
    EXPECT_EQ(done, 1);
    Halvek::EventDispatcher::RemoveListener(Halvek::EventID::DoneAuction, onDone);
}

TEST(AuctionRoom, PutsTheRelicOnThePodiumAndTheAuctioneerOfTheLevel) {
    // 19 and 20 stand on either side of the switch: girlNoel serves the levels below 20,
    // girlSecond those from 20 on.
    for (int level : {19, 20}) {
        SCOPED_TRACE(level);
        Engine::Testing::TestWorld test;
        GameData* data = nullptr;
        AuctionRoom* room = nullptr;
        {
            Engine::World::BuildScope scope(test.world());
            auto* config = GameObject::Create("GameConfig")->AddComponent<GameConfig>();
            auto levels = HomeTest::Catalogue();
            for (auto& record : levels->listItemCollection) {
                // The room takes its relic from itemAuctionUI, so the catalogue's ordinary item
                // prefab is reused there. Its name carries the level index, which is what the
                // check below compares.
                record.itemAuctionUI = record.itemUI;
            }
            config->itemCollectionData = levels;
            data = GameObject::Create("GameData")->AddComponent<GameData>();
            GameObject* hall = GameObject::Create("Hall");
            // The hall stays off while it is wired and until the level is stored. Switching it on
            // is what makes the room place the relic and choose the auctioneer, so doing that
            // earlier would use the wrong level.
            hall->SetActive(false);
            room = hall->AddComponent<AuctionRoom>();
            room->itemPos = GameObject::Create("Podium", hall->transform())->transform();
            for (auto* slot : {&room->girlNoel, &room->girlSecond}) {
                *slot = GameObject::Create("Girl", hall->transform())
                            ->AddComponent<GirlAuctionController>();
            }
        }
        test.Step(1, 0.0);
        data->SetCurrentLevel(level);
        room->gameObject()->SetActive(true);
        // Fatal on failure, since the next lines read through the item.
        ASSERT_NE(room->item(), nullptr);
        EXPECT_EQ(room->item()->name(), "item " + std::to_string(level));
        EXPECT_EQ(room->item()->transform()->parent(), room->itemPos.Get());
        EXPECT_EQ(room->girlNoel->gameObject()->activeSelf(), level < 20);
        EXPECT_EQ(room->girlSecond->gameObject()->activeSelf(), level >= 20);
    }
}

}  // namespace
