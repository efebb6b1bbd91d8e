#include <gtest/gtest.h>

#include "content/canvas/GamePlayFixture.h"
#include "engine/Core/GameObject.h"
#include "game/config/GameConfig.h"
#include "game/core/DateTime.h"
#include "game/home/CabinetCollection.h"
#include "game/home/CollectionManager.h"
#include "game/home/CollectionPopup.h"
#include "game/home/DecorController.h"
#include "game/home/HomeManager.h"
#include "game/home/HomeMenuBase.h"
#include "game/home/SetItemColor.h"
#include "game/rewards/VictoryPopup.h"

namespace {

// The way from a won level into the collection, in the whole GamePlay scene.
class CollectionFlowTest : public GamePlayFixture {
protected:
    // Wins the level being played and says no thanks to the ad offer.
    void WinAndCollect(int stars) {
        // The daily reward is not due today: the way from the collection is the home menu's.
        data->SetDayClamReward(Halvek::DateTime::Now().DayOfYear());
        EndLevel(stars);
        auto* victory = WaitFor<VictoryPopup>(eUIName::WinPopup);
        ASSERT_NE(victory, nullptr);
        test.RunFor(3.0);
        Engine::Testing::Click(test, victory->noThanksButton->gameObject());
    }

    CabinetCollection* Cabinet(int id) {
        return CollectionManager::Instance()->listCabinet[static_cast<std::size_t>(id)].Get();
    }
};

TEST_F(CollectionFlowTest, TheFirstWonItemFliesIntoTheFirstSlotOfCabinetZero) {
    WinAndCollect(3);
    ASSERT_TRUE(test.StepUntil(
        [] { return CanvasManager::Instance()->IsShowing(eUIName::CollectionPopup); }, 600));
    CollectionPopup* collection = CollectionPopup::Instance();
    EXPECT_FALSE(collection->closeButton->gameObject()->activeSelf()) << "after a won level";
    HomeManager* home = HomeManager::Instance();
    EXPECT_TRUE(home->noelRoom->gameObject()->activeSelf());
    EXPECT_EQ(home->camControl->localPosition(), home->camCollectionPos->localPosition());
    // The won item's element is on its way and lands within the second of its flight.
    ASSERT_TRUE(test.StepUntil([&] { return Cabinet(0)->ItemAt(0) != nullptr; }, 3 * 60));
    EXPECT_FALSE(CollectionManager::itemCollected);
    EXPECT_EQ(Cabinet(0)->ItemAt(1), nullptr);
    ASSERT_TRUE(PlayFromHome(1));
    EXPECT_FALSE(home->noelRoom->gameObject()->activeSelf()) << "the home view hides the rooms";
    ExpectNoErrors();
}

TEST_F(CollectionFlowTest, WinningLevelTwentyAnnouncesTheModernRoomThenShowsItsCabinet) {
    PlayLevel(20);
    WinAndCollect(2);
    ASSERT_TRUE(test.StepUntil(
        [] { return CanvasManager::Instance()->IsShowing(eUIName::NewRoomUnlockPopup); }, 600));
    EXPECT_EQ(data->CabinetCollectionCount(), 2);
    ASSERT_TRUE(PlayFromHome(21));
    EXPECT_EQ(data->CurrentTheme(), 2);
    HomeManager* home = HomeManager::Instance();
    EXPECT_EQ(home->GetDecorRoom(), home->decor2Room.Get());
    EXPECT_FALSE(Cabinet(1)->lockedCover->activeSelf()) << "the second cabinet is in use";
    ExpectNoErrors();
}

TEST_F(CollectionFlowTest, AWonDecorationArrivesInItsRoomAfterASecondThenPlayGoesBackToTheTable) {
    constexpr int kPalmLevel = 10;
    ASSERT_TRUE(GameConfig::Instance()->GetLevel(kPalmLevel).decorItem);
    PlayLevel(kPalmLevel);
    WinAndCollect(1);
    HomeManager* home = HomeManager::Instance();
    DecorController* room = home->noelRoom.Get();
    SetItemColor* palm = nullptr;
    for (const auto& decoration : room->listItemDecor) {
        if (decoration->id == kPalmLevel) {
            palm = decoration.Get();
        }
    }
    ASSERT_NE(palm, nullptr);
    ASSERT_TRUE(test.StepUntil([&] { return room->gameObject()->activeInHierarchy(); }, 600));
    ASSERT_TRUE(test.StepUntil(
        [] { return HomeMenuBase::IsInstanceValid() && HomeMenuBase::Instance()->isShowing(); },
        600));
    EXPECT_FALSE(palm->gameObject()->activeSelf()) << "hidden while the camera frames its spot";
    test.RunFor(1.1);
    EXPECT_TRUE(palm->gameObject()->activeSelf());
    EXPECT_FALSE(Collected(kPalmLevel)) << "a decoration is not a shelf item";
    ASSERT_TRUE(PlayFromHome(kPalmLevel + 1));
    EXPECT_FALSE(room->gameObject()->activeSelf());
    EXPECT_EQ(home->camControl->localPosition(), home->camGameplayPos->localPosition());
    ExpectNoErrors();
}

}  // namespace
