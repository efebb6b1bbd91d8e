/*
 * Checks how the player's collected items end up on the cabinet shelves. The tests write item ids,
 * a cabinet count or stored slot counts into the game data, call SetupCabinet, and read the result
 * back through the shelves helper as a list of slots to compare with Filled(ids, size).
 * SetupCabinet doesn't watch the data, so a change shows at the next call. The newest item can
 * also be handed over in the static CollectionManager::itemCollected, which has to be set before
 * that call and is empty after it.
 */
#include "game/home/CollectionManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Render/Camera.h"
#include "engine/Testing/TestWorld.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiFactory.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/home/CabinetCollection.h"
#include "game/home/HomeTestSupport.h"
#include "game/home/ItemCollection.h"

namespace {

using HomeTest::Filled;

class CollectionManagerTest : public ::testing::Test {
protected:
    // Declared before the shelves, which are built from it; members are destroyed in reverse
    // order, so the world also outlives them.
    Engine::Testing::TestWorld test;
    HomeTest::Shelves shelves{test};
};

TEST_F(CollectionManagerTest, ANewGameShowsTenEmptySlotsInCabinetZeroAndTheNextCabinetLocked) {
    // The test makes no SetupCabinet call of its own: a single step has to be enough for a new
    // game to show its shelves.
    test.Step();
    EXPECT_EQ(shelves.Layout(0), Filled({}, 10));
    // A locked cabinet is laid out too, with its twelve empty slots behind the cover.
    EXPECT_EQ(shelves.Layout(1), Filled({}, 12));
    EXPECT_FALSE(shelves.cabinets[0]->lockedCover->activeSelf());
    EXPECT_TRUE(shelves.cabinets[1]->lockedCover->activeSelf());
}

TEST_F(CollectionManagerTest, ItemsFillCabinetZeroThenCabinetOneInTheOrderTheyWereWon) {
    struct Case {
        const char* name;
        std::vector<int> collected;
        int cabinets;
        std::vector<int> cabinet0, cabinet1;
    };
    // One id more than the ten places of cabinet 0. The ids are unsorted, so a layout sorted by id
    // would fail, and 12 comes last, which makes it the one that overflows.
    const std::vector<int> eleven = {7, 3, 9, 0, 1, 2, 4, 5, 6, 8, 12};
    const Case cases[] = {
        {"five", {4, 2, 9, 1, 3}, 1, Filled({4, 2, 9, 1, 3}, 10), Filled({}, 12)},
        {"eleven, one cabinet: the eleventh is hidden", eleven, 1,
         Filled({7, 3, 9, 0, 1, 2, 4, 5, 6, 8}, 10), Filled({}, 12)},
        {"eleven, two cabinets: the eleventh is in cabinet 1", eleven, 2,
         Filled({7, 3, 9, 0, 1, 2, 4, 5, 6, 8}, 10), Filled({12}, 12)},
        {"more cabinets than configured fill the two", eleven, 3,
         Filled({7, 3, 9, 0, 1, 2, 4, 5, 6, 8}, 10), Filled({12}, 12)},
    };
    // The cases share one set of shelves, so each layout must fully replace the one before: the 12
    // placed by the third case may not turn up twice in the fourth.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shelves.data->SetListItemCollectedID(c.collected);
        shelves.data->SetCabinetCollectionCount(c.cabinets);
        shelves.manager->SetupCabinet();
        EXPECT_EQ(shelves.Layout(0), c.cabinet0);
        EXPECT_EQ(shelves.Layout(1), c.cabinet1);
        // The cover depends on the cabinet count alone: on for 1, off for 2 and also for 3, which
        // is more than there are cabinets.
        EXPECT_EQ(shelves.cabinets[1]->lockedCover->activeSelf(), c.cabinets < 2);
    }
}

TEST_F(CollectionManagerTest, RemovingTheThirdOfFiveItemsShiftsTheLaterTwoBackAtTheNextLayout) {
    for (int id : {10, 11, 12, 13, 14}) {
        shelves.data->AddItemCollect(id);
    }
    shelves.manager->SetupCabinet();
    test.Step();
    // Index 3 holds id 13. The Ref turns empty once its object is destroyed, which is how the test
    // later sees that the old layout is gone.
    const Engine::Ref<Engine::GameObject> fourth(shelves.cabinets[0]->ItemAt(3));
    ASSERT_TRUE(fourth);

    // Takes an item id, not a slot index: 12 is the third of the five.
    shelves.data->RemoveItemCollect(12);
    shelves.manager->SetupCabinet();
    EXPECT_EQ(shelves.Layout(0), Filled({10, 11, 13, 14}, 10));
    test.Step();
    // The slots were rebuilt: the objects of the old layout are gone, one object per slot.
    EXPECT_FALSE(fourth);
    // Slot 2 now shows 13. A count of 2 would mean that the object of the removed 12 was left
    // under the new one; slot 4 had 14 and must end up with no child.
    EXPECT_EQ(shelves.cabinets[0]->listItemPos[2]->childCount(), 1);
    EXPECT_EQ(shelves.cabinets[0]->listItemPos[4]->childCount(), 0);
}

TEST_F(CollectionManagerTest, ShelfItemsAreFittedToTheirSlotAndTappable) {
    shelves.data->AddItemCollect(6);
    shelves.manager->SetupCabinet();
    Engine::GameObject* item = shelves.cabinets[0]->ItemAt(0);
    ASSERT_NE(item, nullptr);
    // A 1 x 2 x 1 box in a 0.8 x 1 x 0.8 slot: half size, standing on the slot anchor.
    EXPECT_FLOAT_EQ(item->transform()->localScale().x, 0.5f);
    // The tightest side decides the scale: 0.8 / 1, 1 / 2 and 0.8 / 1 give 0.5. The box is then 1
    // high, so its centre sits 0.5 above the anchor.
    EXPECT_FLOAT_EQ(item->transform()->localPosition().y, 0.5f);
    ASSERT_NE(item->GetComponent<ItemCollection>(), nullptr);
    EXPECT_EQ(item->GetComponent<ItemCollection>()->id, 6);
}

// The newest item, handed over as an interface element, flies to its slot and arrives there a
// second later; until then the slot is empty.
TEST_F(CollectionManagerTest, TheNewestItemFliesIntoItsSlotAndArrivesAfterOneSecond) {
    Engine::GameObject* cameraObject = Engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Engine::Camera>();
    cameraObject->transform()->SetPosition({1.0f, 1.0f, -10.0f});
    Engine::GameObject* canvas = Engine::UI::UiFactory::CreateCanvas("Canvas");
    const Engine::Ref<Engine::UI::RectTransform> flying(
        Engine::UI::UiFactory::CreateElement(canvas->transform(), "ItemCollected", {100, 100}));
    test.Step();

    shelves.data->SetListItemCollectedID({3, 5});
    // The last id in the list, 5, is the one this element stands for; 3 goes straight to its slot.
    CollectionManager::itemCollected = flying->gameObject();
    shelves.manager->SetupCabinet();
    EXPECT_FALSE(CollectionManager::itemCollected);
    EXPECT_EQ(shelves.Layout(0), Filled({3}, 10));

    // 0.9 and then 0.2 more seconds bracket the arrival at one second without depending on the
    // exact frame.
    test.RunFor(0.9);
    EXPECT_EQ(shelves.Layout(0), Filled({3}, 10));
    ASSERT_TRUE(flying);
    // The element shrinks evenly from 1 to 0.3 during the flight, so at 0.9 s it is near 1 - 0.63
    // = 0.37; the tolerance leaves room for frame steps.
    EXPECT_NEAR(flying->localScale().x, 1.0f - 0.7f * 0.9f, 0.05f);
    test.RunFor(0.2);
    EXPECT_EQ(shelves.Layout(0), Filled({3, 5}, 10));
    EXPECT_FALSE(flying);
}

TEST_F(CollectionManagerTest, WithoutASlotForTheNewestItemTheHandedOverElementShrinksAway) {
    const Engine::Ref<Engine::GameObject> element(Engine::GameObject::Create("ItemCollected"));
    std::vector<int> ids;
    // Eleven ids with one cabinet in use: the newest, id 10, has no place to fly to.
    for (int i = 0; i < 11; ++i) {
        ids.push_back(i);
    }
    shelves.data->SetListItemCollectedID(ids);
    CollectionManager::itemCollected = element;
    shelves.manager->SetupCabinet();
    EXPECT_FALSE(CollectionManager::itemCollected);
    EXPECT_EQ(shelves.Layout(0), Filled({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 10));
    test.RunFor(CollectionManager::kLeaveSeconds - 0.1);
    ASSERT_TRUE(element);
    EXPECT_LT(element->transform()->localScale().x, 1.0f);
    test.RunFor(0.2);
    EXPECT_FALSE(element) << "nothing is left floating over the shelves";
}

TEST_F(CollectionManagerTest, BoughtRowsShowOnTheirCabinetUpToSevenRows) {
    shelves.data->SetCabinetCollectionCount(2);
    std::vector<int> ids;
    for (int i = 0; i < 14; ++i) {
        ids.push_back(i);
    }
    shelves.data->SetListItemCollectedID(ids);
    struct Case {
        GameData::IdList stored;
        std::vector<int> slots;  // per cabinet
        std::vector<bool> canBuy;
    };
    // Buying stops at a stored count of 21. Cabinet 0 shows two places fewer than stored, cabinet
    // 1 as many as stored, both capped at 21: 15 gives 13, 21 gives 19, and 30 gives 28, held to
    // 21. So cabinet 0 can be sold out with 19 places.
    const Case cases[] = {
        {{12, 12}, {10, 12}, {true, true}},
        {{15, 12}, {13, 12}, {true, true}},
        {{21, 18}, {19, 18}, {false, true}},
        {{30, 21}, {21, 21}, {false, false}},  // an edited save is held to seven rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.stored));
        shelves.data->SetListCabinetItemCount(c.stored);
        shelves.manager->SetupCabinet();
        for (int j = 0; j < 2; ++j) {
            EXPECT_EQ(static_cast<int>(shelves.cabinets[j]->listItemPos.size()), c.slots[j]);
            EXPECT_EQ(CollectionManager::CanBuySlots(j), c.canBuy[j]);
            EXPECT_EQ(shelves.cabinets[j]->moreSlotButton->activeSelf(), c.canBuy[j]);
        }
        // The items fill the bought places of cabinet 0 before cabinet 1.
        const int first = std::min(14, c.slots[0]);
        // With 10 places, ids 0 to 9 fill cabinet 0 and id 10 opens cabinet 1. With 19 places all
        // 14 fit, the last at index 13, and cabinet 1 stays empty.
        EXPECT_NE(shelves.cabinets[0]->ItemAt(first - 1), nullptr);
        EXPECT_EQ(shelves.cabinets[1]->ItemAt(0) != nullptr, first < 14);
    }
}

}  // namespace
