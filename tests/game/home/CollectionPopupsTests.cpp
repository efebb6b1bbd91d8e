/*
 * Runs the collection popups against real player data and shelves. A test sets up coins, items or
 * cabinets, opens a popup through the registry's manager with the arguments that select its mode,
 * calls its click methods directly, and then checks the labels, the stored data, the shelf layout
 * and whether the popup still shows. Popups and shelves meet in the shared game data, so a
 * purchase or sale has to be visible in both. Screens that are merely recorded are checked by how
 * often they were opened.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <vector>

#include "engine/Core/Delegate.h"
#include "engine/Core/GameObject.h"
#include "engine/Testing/TestWorld.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiFactory.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/RemoteConfigManager.h"
#include "game/home/CollectionPickPopup.h"
#include "game/home/CollectionPopup.h"
#include "game/home/HomeManager.h"
#include "game/home/HomeTestSupport.h"
#include "game/home/ItemCollectionPopup.h"
#include "game/home/MoreSlotPopup.h"
#include "game/home/NewRoomPopup.h"

namespace {

using Engine::GameObject;
using Halvek::UIManager::UIArgs;
using HomeTest::Filled;
using HomeTest::Registry;
using HomeTest::ScreenTemplate;

// Prices that the fixture puts into the remote config. The expected amounts are computed from
// them, so the tests don't depend on real prices.
constexpr int kSlotCost = 500;
constexpr int kCabinetCost = 2000;

// The text starts empty, so whatever a test reads from a label was written by the popup.
Engine::UI::Text* AddText(GameObject& root, const char* name) {
    Engine::UI::UiStyle style;
    return Engine::UI::UiFactory::CreateText(root.transform(), name, "", {100, 50}, style);
}

// The collection popups without their art (no animation: they close at once), over the
// shelves and the player data; the free-coin popup and the home menu are recorded.
class CollectionPopupsTest : public ::testing::Test {
protected:
    CollectionPopupsTest() {
        HomeManager::ResetScreenWarnings();
        // Objects created while this scope lives go into the test's world; the remote config has
        // to be there before a popup asks for a price.
        Engine::World::BuildScope scope(test.world());
        auto* remote = GameObject::Create("RemoteConfigManager")
                           ->AddComponent<Halvek::RemoteService::RemoteConfigManager>();
        auto prices = std::make_shared<Halvek::RemoteService::CollectionConfig>();
        prices->buySlotCost = kSlotCost;
        prices->buyCabinetCost = kCabinetCost;
        remote->collectionconfigDF = prices;
    }

    template <class T>
    T* Open(eUIName name, UIArgs args = {}) {
        // The arguments decide what a popup shows, such as the item to sell or the cabinet to
        // extend. The step after the push lets the popup start before a test looks at it.
        auto* screen = registry.manager->Push<T>(name, std::move(args));
        test.Step();
        return screen;
    }

    // The shelves and the registry are both built from this world, so it has to stay the first
    // member. All three exist by the time the constructor body runs.
    Engine::Testing::TestWorld test;
    HomeTest::Shelves shelves{test};
    Registry registry{
        test,
        {eUIName::MoreCoin, eUIName::HomeMenu},
        {{eUIName::ItemCollectionPopup, eUIType::Popup,
          ScreenTemplate("ItemCollectionPopup",
                         [](GameObject& root) {
                             // The builders set the fields that the tests reach through the popup.
                             // A popup that starts to use another field needs it added here as
                             // well.
                             auto* popup = root.AddComponent<ItemCollectionPopup>();
                             popup->objNameTxt = AddText(root, "Name");
                             popup->coinSellAmountTxt = AddText(root, "Price");
                             popup->blockClick = GameObject::Create("Block", root.transform());
                             popup->itemPos =
                                 GameObject::Create("ItemPos", root.transform())->transform();
                         })},
         {eUIName::BuySlotPopup, eUIType::Popup,
          ScreenTemplate("BuySlotPopup",
                         [](GameObject& root) {
                             auto* popup = root.AddComponent<MoreSlotPopup>();
                             popup->titleTxt = AddText(root, "Title");
                             popup->infoTxt = AddText(root, "Info");
                             popup->valueTxt = AddText(root, "Value");
                         })},
         {eUIName::NewRoomUnlockPopup, eUIType::Popup,
          ScreenTemplate("NewRoomUnlockPopup",
                         [](GameObject& root) { root.AddComponent<NewRoomPopup>(); })},
         {eUIName::CollectionPickPopup, eUIType::Popup,
          ScreenTemplate("CollectionPickPopup",
                         [](GameObject& root) {
                             auto* popup = root.AddComponent<CollectionPickPopup>();
                             popup->roomNameTxt = AddText(root, "RoomName");
                             popup->selectRoomButton = Engine::UI::UiFactory::CreateButton(
                                 root.transform(), "Select", "SELECT", {100, 50}, {});
                             // One lock per room. The list counts from 0 and room ids from 1, so
                             // the lock of room 2 is listLockRoom[1].
                             for (int i = 0; i < 2; ++i) {
                                 popup->listLockRoom.emplace_back(
                                     GameObject::Create("Lock", root.transform()));
                             }
                         })},
         {eUIName::CollectionPopup, eUIType::Popup,
          ScreenTemplate("CollectionPopup", [](GameObject& root) {
              auto* popup = root.AddComponent<CollectionPopup>();
              popup->viewBtnTxt = AddText(root, "ViewText");
              popup->decorTut = GameObject::Create("DecorTut", root.transform());
              popup->nextLevelButton = Engine::UI::UiFactory::CreateButton(root.transform(), "Next",
                                                                           "NEXT", {100, 50}, {});
              popup->closeButton = Engine::UI::UiFactory::CreateButton(root.transform(), "Close",
                                                                       "X", {100, 50}, {});
          })}}};
};

TEST_F(CollectionPopupsTest, SellingTheThirdOfFiveItemsPaysItAndShiftsTheLaterTwoBack) {
    shelves.data->SetListItemCollectedID({10, 11, 12, 13, 14});
    shelves.manager->SetupCabinet();
    // Read before the sale, so that the check is on the difference and not on the starting
    // balance.
    const int coins = shelves.data->Coin();
    const ItemCollectionInfo* third = &shelves.config->GetLevel(12);
    auto* popup = Open<ItemCollectionPopup>(eUIName::ItemCollectionPopup, {third});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->objNameTxt->text(), "Item 12");
    EXPECT_EQ(popup->coinSellAmountTxt->text(), "220");
    EXPECT_TRUE(popup->itemUI) << "the 3D preview";

    popup->SellClick();
    // The popup closes and its preview is destroyed by the end of this step.
    test.Step();
    EXPECT_EQ(shelves.data->ListItemCollectedID(), (GameData::IdList{10, 11, 13, 14}));
    // The test doesn't call SetupCabinet after the sale: selling has to lay the shelves out again
    // itself.
    EXPECT_EQ(shelves.Layout(0), Filled({10, 11, 13, 14}, 10));
    EXPECT_EQ(shelves.data->Coin(), coins + 220) << "credited at once";
    EXPECT_FALSE(popup->isShowing());
    EXPECT_FALSE(popup->itemUI) << "the preview goes with the popup";

    // Opened again for another item: it can sell again.
    popup =
        Open<ItemCollectionPopup>(eUIName::ItemCollectionPopup, {&shelves.config->GetLevel(10)});
    // The click blocker must be off again. If it stayed on from the first sale, the second item
    // could not be sold.
    EXPECT_FALSE(popup->blockClick->activeSelf());
    EXPECT_EQ(popup->objNameTxt->text(), "Item 10");
}

TEST_F(CollectionPopupsTest, TooFewCoinsOpensTheFreeCoinsAndChargesNothing) {
    // One coin short, the closest balance that must still be refused. CoinFake is the amount the
    // coin counter shows, so it is set along with the real balance.
    shelves.data->SetCoin(kCabinetCost - 1);
    shelves.data->CoinFake = kCabinetCost - 1;
    // Without an argument the popup offers a new cabinet; with a cabinet index it offers more
    // slots for that cabinet.
    auto* offer = Open<MoreSlotPopup>(eUIName::BuySlotPopup);
    EXPECT_EQ(offer->titleTxt->text(), "NEW CABINET");
    EXPECT_EQ(offer->infoTxt->text(), "Unlock new cabinet");
    EXPECT_EQ(offer->valueTxt->text(), std::to_string(kCabinetCost));
    offer->BuyClick();
    test.Step();
    EXPECT_EQ(shelves.data->Coin(), kCabinetCost - 1);
    EXPECT_EQ(shelves.data->CabinetCollectionCount(), 1);
    EXPECT_EQ(registry.Opened(eUIName::MoreCoin).size(), 1u);
    EXPECT_TRUE(offer->isShowing()) << "the offer stays open under the free coins";
}

TEST_F(CollectionPopupsTest, BuyingANewCabinetPutsItInUseAndBuyingSlotsRaisesItsStoredCount) {
    // Enough for both purchases with 5 left over: 2505 becomes 505 after the cabinet and 5 after
    // the slots.
    shelves.data->SetCoin(kCabinetCost + kSlotCost + 5);
    shelves.data->CoinFake = shelves.data->Coin();
    std::vector<int> ids;
    // Ids 0 to 10. The first ten fill cabinet 0, and id 10 stays hidden until the second cabinet
    // is bought.
    for (int i = 0; i < 11; ++i) {
        ids.push_back(i);
    }
    shelves.data->SetListItemCollectedID(ids);
    shelves.manager->SetupCabinet();
    auto* offer = Open<MoreSlotPopup>(eUIName::BuySlotPopup);
    offer->BuyClick();
    test.Step();
    EXPECT_EQ(shelves.data->Coin(), kSlotCost + 5);
    EXPECT_EQ(shelves.data->CoinFake, kSlotCost + 5) << "the counter drops at once";
    EXPECT_EQ(shelves.data->CabinetCollectionCount(), 2);
    // The stored counts are not the visible places: cabinet 0 is stored as 12 but shows 10.
    EXPECT_EQ(shelves.data->ListCabinetItemCount(), (GameData::IdList{12, 12}));
    EXPECT_EQ(shelves.Layout(1), Filled({10}, 12)) << "the eleventh item moves in";
    EXPECT_FALSE(offer->isShowing());

    // The argument is the index of the cabinet, counted from 0, so this extends the second one.
    offer = Open<MoreSlotPopup>(eUIName::BuySlotPopup, {1});
    EXPECT_EQ(offer->titleTxt->text(), "MORE SLOT");
    EXPECT_EQ(offer->valueTxt->text(), std::to_string(kSlotCost));
    offer->BuyClick();
    EXPECT_EQ(shelves.data->Coin(), 5);
    // A purchase adds three slots, one row, to the chosen cabinet and leaves the other at 12. No
    // step is run in between: the coins and the count change within the click.
    EXPECT_EQ(shelves.data->ListCabinetItemCount(), (GameData::IdList{12, 15}));
}

TEST_F(CollectionPopupsTest, SlotsForACabinetThatCameWithItsRoomLandOnIt) {
    // Exactly the price, which has to be enough.
    shelves.data->SetCoin(kSlotCost);
    shelves.data->SetCabinetCollectionCount(2);  // the room at level 21: no stored count
    auto* offer = Open<MoreSlotPopup>(eUIName::BuySlotPopup, {1});
    offer->BuyClick();
    // The purchase must first fill in the missing default of 12 for both cabinets and then add 3
    // at index 1. Adding to whatever entry happens to be last would put the slots on the wrong
    // cabinet.
    EXPECT_EQ(shelves.data->ListCabinetItemCount(), (GameData::IdList{12, 15}));
}

TEST_F(CollectionPopupsTest, TheNewRoomAnnouncementRunsItsActionOnceClosed) {
    int ran = 0;
    // The action counts its runs in a local variable, so it shows both that opening the popup
    // doesn't run it and that closing does.
    auto* popup = Open<NewRoomPopup>(eUIName::NewRoomUnlockPopup, {Engine::Action([&] { ++ran; })});
    EXPECT_EQ(ran, 0);
    popup->CloseClick();
    // A second tap before the popup is gone must not run the action again.
    popup->CloseClick();
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(popup->isShowing());
}

TEST_F(CollectionPopupsTest, ThePickerLocksRoomsNotOpenYetAndSelectsOnlyOpenOnes) {
    auto* picker = Open<CollectionPickPopup>(eUIName::CollectionPickPopup);
    EXPECT_EQ(picker->currRoomId, 1);
    EXPECT_EQ(picker->roomNameTxt->text(), "NOEL ROOM");
    EXPECT_FALSE(picker->listLockRoom[0]->activeSelf());
    EXPECT_TRUE(picker->listLockRoom[1]->activeSelf());
    // A locked room can be looked at: its name shows, but the select button is hidden.
    picker->SetRoomPage(2);
    EXPECT_EQ(picker->roomNameTxt->text(), "MODERN ROOM");
    EXPECT_FALSE(picker->selectRoomButton->gameObject()->activeSelf());
    // Called directly, past the hidden button, so SelectClick itself has to refuse a locked room.
    // The theme stays at 1.
    picker->SelectClick();
    EXPECT_EQ(shelves.data->CurrentTheme(), 1);

    // The cabinet count decides which rooms are open: with 2, room 2 opens as well. The page is
    // set again so that the picker works from the new count.
    shelves.data->SetCabinetCollectionCount(2);
    picker->SetRoomPage(2);
    EXPECT_FALSE(picker->listLockRoom[1]->activeSelf());
    picker->SelectClick();
    EXPECT_EQ(shelves.data->CurrentTheme(), 2);
    EXPECT_FALSE(picker->isShowing());
}

TEST_F(CollectionPopupsTest, AfterAWonLevelTheNextLevelButtonComesAfterThreeSeconds) {
    shelves.data->SetCabinetCollectionCount(2);
    // True opens the screen as the stop after a won level, with a delayed next button and no close
    // button; false opens it for browsing, with the close button at once.
    auto* screen = Open<CollectionPopup>(eUIName::CollectionPopup, {true});
    EXPECT_EQ(shelves.data->CurrentTheme(), 2) << "the newest room";
    EXPECT_FALSE(screen->closeButton->gameObject()->activeSelf());
    // Opening already took one step, so this stops a little short of three seconds, and the 0.3
    // below goes past it.
    test.RunFor(2.8);
    EXPECT_FALSE(screen->nextLevelButton->gameObject()->activeSelf());
    test.RunFor(0.3);
    EXPECT_TRUE(screen->nextLevelButton->gameObject()->activeSelf());

    screen->LeaveClick();
    EXPECT_FALSE(screen->isShowing());
    // Leaving has to open the home menu once. ASSERT or not, the screen itself must already be
    // closed by then.
    ASSERT_EQ(registry.Opened(eUIName::HomeMenu).size(), 1u);
}

TEST_F(CollectionPopupsTest, BrowsingShowsTheDecorHintUntilItIsDoneAndTheSwitchRelabels) {
    auto* screen = Open<CollectionPopup>(eUIName::CollectionPopup, {false});
    EXPECT_TRUE(screen->closeButton->gameObject()->activeSelf());
    EXPECT_FALSE(screen->nextLevelButton->gameObject()->activeSelf());
    EXPECT_TRUE(screen->decorTut->activeSelf());
    EXPECT_EQ(screen->viewBtnTxt->text(), "VIEW COLLECTION");
    screen->ViewRoomClick();  // no home manager here: arrives at once
    // Go by the pairs checked here: while IsViewRoom() is true the label reads VIEW ROOM and the
    // decor hint is hidden. The second click has to bring back both the first label and the hint.
    EXPECT_TRUE(screen->IsViewRoom());
    EXPECT_EQ(screen->viewBtnTxt->text(), "VIEW ROOM");
    EXPECT_FALSE(screen->decorTut->activeSelf());
    screen->ViewRoomClick();
    EXPECT_EQ(screen->viewBtnTxt->text(), "VIEW COLLECTION");
    EXPECT_TRUE(screen->decorTut->activeSelf());
    // True means that the hint is done, although the name suggests the opposite.
    shelves.data->SetShowDecorTut(true);
    screen->Pop();
    // The screen is closed and opened anew, and has to take the stored flag into account when it
    // opens.
    screen = Open<CollectionPopup>(eUIName::CollectionPopup, {false});
    EXPECT_FALSE(screen->decorTut->activeSelf());
}

}  // namespace
