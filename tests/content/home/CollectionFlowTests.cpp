/*
 * Plays the GamePlay scene from a won level to the collection and back to the table, checking what
 * the home rooms, cabinets, popups and saved data show on the way. Tests first shape the save and
 * pick a level, then win it, since the win is what sends an item off. The waits step the world
 * until a popup or object appears, with a limit on the steps. CollectionFlowTest has its rooms
 * built during SetUp, while HomeRoomsTest starts without them to watch the building itself. Both
 * read the live singletons and the fixture's save data.
 */
#include <gtest/gtest.h>

#include "content/canvas/GamePlayFixture.h"
#include "engine/Core/GameObject.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/UI/PreviewImage.h"
#include "engine/UI/RectTransform.h"
#include "game/GameData/Scripts/SaveGameData.h"
#include "game/config/GameConfig.h"
#include "game/config/RemoteConfigManager.h"
#include "game/core/DateTime.h"
#include "game/home/CabinetCollection.h"
#include "game/home/CollectionManager.h"
#include "game/home/CollectionPickPopup.h"
#include "game/home/CollectionPopup.h"
#include "game/home/DecorController.h"
#include "game/home/HomeManager.h"
#include "game/home/HomeMenuBase.h"
#include "game/home/MoreSlotPopup.h"
#include "game/home/ScrollShelves.h"
#include "game/home/SetItemColor.h"
#include "game/rewards/VictoryPopup.h"

namespace {

// The way from a won level into the collection, in the whole GamePlay scene.
class CollectionFlowTest : public GamePlayFixture {
protected:
    void SetUp() override {
        // The fixture goes first: the HomeManager asked for below lives in the scene it brings up.
        GamePlayFixture::SetUp();
        // The scene leaves its rooms to after its first second; these tests fill the cabinets
        // at once.
        HomeManager::Instance()->EnsureRooms();
    }

    // Wins the level being played and says no thanks to the ad offer.
    void WinAndCollect(int stars) {
        // The daily reward is not due today: the way from the collection is the home menu's.
        data->SetDayClamReward(Halvek::DateTime::Now().DayOfYear());
        // The reward day is stored before the level ends, so whatever the win leads to already
        // finds today's claim.
        EndLevel(stars);
        auto* victory = WaitFor<VictoryPopup>(eUIName::WinPopup);
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller runs
        // on to its own checks. ASSERT also needs a function returning void, which is why the
        // helpers that use it return nothing.
        ASSERT_NE(victory, nullptr);
        test.RunFor(3.0);
        Engine::Testing::Click(test, victory->noThanksButton->gameObject());
    }

    CabinetCollection* Cabinet(int id) {
        // Looked up afresh on each call, so it stays right after a scene is loaded again. The id
        // indexes the list directly with no range check: 0 and 1 are the two cabinets.
        return CollectionManager::Instance()->listCabinet[static_cast<std::size_t>(id)].Get();
    }

    // Items 0 .. count-1 collected (the level being played is past them).
    void CollectFirst(int count) {
        GameData::IdList ids;
        for (int i = 0; i < count; ++i) {
            ids.push_back(i);
        }
        // The list is stored before SetupCabinet, which fills the cabinets from the save; they
        // already stand since SetUp and would go on showing the earlier list. A count of 10 stores
        // ids 0 to 9, enough for the ten places cabinet 0 starts with.
        data->SetListItemCollectedID(ids);
        CollectionManager::Instance()->SetupCabinet();
    }

    // Taps a 3D object where the main camera sees it.
    void Tap(const Engine::GameObject& object) {
        const Engine::Camera* camera = Engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        // The z of a screen point is its depth before the camera. A point behind the camera also
        // gets an x and y, but a tap there would not meet the object, so the depth is checked
        // before z is dropped.
        const glm::vec3 screen = camera->WorldToScreenPoint(object.transform()->position());
        ASSERT_GT(screen.z, 0.0f);
        Engine::Testing::ClickAt(test, glm::vec2(screen));
    }

    // The won item's element, from the victory popup to its slot.
    static Engine::GameObject* WonItemElement() {
        // The element is known by its object name alone, so renaming it in the game makes this
        // return null and FollowWonItem fail at its first check.
        for (auto* preview : Engine::FindObjectsOfType<Engine::UI::PreviewImage>()) {
            if (preview->gameObject()->name() == "ItemCollected") {
                return preview->gameObject();
            }
        }
        return nullptr;
    }

    // Steps until the won item's element is gone, checking it never leaves the screen.
    void FollowWonItem() {
        // The Ref tests false once the object is destroyed, which is how the end of the flight is
        // noticed; a raw pointer would dangle there.
        const Engine::Ref<Engine::GameObject> element(WonItemElement());
        ASSERT_TRUE(element) << "the won item is shown on its way";
        // The flight gets at most 300 steps (5 * 60). The result tells whether the element went
        // away or the steps ran out.
        const bool gone = test.StepUntil(
            [&] {
                // The Ref is tested before its transform is read, because the condition is also
                // evaluated in the frame where the element is already gone.
                if (auto* rect =
                        element ? dynamic_cast<Engine::UI::RectTransform*>(element->transform())
                                : nullptr) {
                    const glm::vec3 p = rect->position();
                    // Only the position point is held to the screen; the picture around it may
                    // cross the edge. EXPECT lets the flight go on after a miss, and ASSERT could
                    // not be used in a lambda that returns bool.
                    EXPECT_TRUE(p.x >= 0.0f && p.y >= 0.0f &&
                                p.x <= static_cast<float>(Engine::Screen::width()) &&
                                p.y <= static_cast<float>(Engine::Screen::height()))
                        << "the element left the screen at " << p.x << ", " << p.y;
                }
                return !element;
            },
            5 * 60);
        ASSERT_TRUE(gone) << "the element is still on screen";
    }

    // Returns the outcome instead of asserting it, so that a caller's ASSERT_TRUE ends the test
    // itself.
    bool CollectionShown() {
        return test.StepUntil(
            [] { return CanvasManager::Instance()->IsShowing(eUIName::CollectionPopup); }, 600);
    }
};

// The GamePlay scene as it starts, its rooms left to later.
using HomeRoomsTest = GamePlayFixture;

// The rooms cost the scene's start nothing: they are built a piece a frame once the scene's
// first second is over, each piece in a frame of its own, and only once.
TEST_F(HomeRoomsTest, TheRoomsAreBuiltAPieceAFrameAfterTheScenesFirstSecond) {
    HomeManager* home = HomeManager::Instance();
    // buildRoomsStep stays set while pieces are left to build and is empty afterwards; both room
    // tests read it that way.
    ASSERT_TRUE(home->buildRoomsStep) << "left to later";
    EXPECT_FALSE(home->noelRoom);
    EXPECT_FALSE(CollectionManager::IsInstanceValid());
    EXPECT_TRUE(Engine::FindObjectsOfType<DecorController>(true).empty());
    // One more piece each frame: a room, the other, the cabinets, a room's decorations, the
    // other's, the poses.
    ASSERT_TRUE(test.StepUntil(
        [] { return !Engine::FindObjectsOfType<DecorController>(true).empty(); }, 120));
    // Counting starts at 1 because the wait above already ended on the first piece. Five more
    // steps bring it to 6, one for each piece, and the limit of 20 ends the loop should the
    // building never finish.
    int frames = 1;
    while (home->buildRoomsStep && frames < 20) {
        test.Step();
        ++frames;
    }
    EXPECT_EQ(frames, 6);
    ASSERT_TRUE(home->noelRoom);
    ASSERT_TRUE(home->decor2Room);
    EXPECT_TRUE(home->camCollectionPos && home->camDecor2Pos);
    EXPECT_TRUE(CollectionManager::IsInstanceValid());
    EXPECT_FALSE(home->noelRoom->gameObject()->activeSelf()) << "hidden until a view shows it";
    EXPECT_FALSE(home->decor2Room->gameObject()->activeSelf());
    // Fails only when both lists are empty; one room with decorations is enough.
    EXPECT_FALSE(home->noelRoom->listItemDecor.empty() && home->decor2Room->listItemDecor.empty());
    // Another second gives a repeated build time to show up as a third controller. The searches
    // pass true to count hidden objects too, as both rooms are inactive here.
    test.RunFor(1.0);
    EXPECT_EQ(Engine::FindObjectsOfType<DecorController>(true).size(), 2u);
    EXPECT_EQ(Engine::FindObjectsOfType<CollectionManager>(true).size(), 1u);
    ExpectNoErrors();
}

// A view of the rooms that comes before they are built builds the rest at once.
TEST_F(HomeRoomsTest, ARoomViewBeforeTheRoomsAreBuiltBuildsThemAtOnce) {
    HomeManager* home = HomeManager::Instance();
    ASSERT_TRUE(home->buildRoomsStep);
    // Asking for the view is the only trigger: no frame is stepped before the checks, so the rooms
    // must be complete when this call returns.
    home->CamSetup(CamPosType::Collection);
    EXPECT_FALSE(home->buildRoomsStep);
    ASSERT_TRUE(home->noelRoom);
    EXPECT_TRUE(home->noelRoom->gameObject()->activeSelf()) << "shown by the view";
    EXPECT_EQ(home->mainCam->fieldOfView, home->collectionFOV);
    ASSERT_TRUE(CollectionManager::IsInstanceValid());
    EXPECT_EQ(CollectionManager::Instance()->listCabinet.size(), 2u);
    // Two seconds reach past the scene's first second, when the piecewise building would have
    // begun, so a second set of rooms would be counted below.
    test.RunFor(2.0);
    EXPECT_EQ(Engine::FindObjectsOfType<DecorController>(true).size(), 2u) << "built once";
    ExpectNoErrors();
}

TEST_F(CollectionFlowTest, TheFirstWonItemFliesIntoTheFirstSlotOfCabinetZero) {
    WinAndCollect(3);
    ASSERT_TRUE(test.StepUntil(
        [] { return CanvasManager::Instance()->IsShowing(eUIName::CollectionPopup); }, 600));
    CollectionPopup* collection = CollectionPopup::Instance();
    EXPECT_FALSE(collection->closeButton->gameObject()->activeSelf()) << "after a won level";
    HomeManager* home = HomeManager::Instance();
    EXPECT_TRUE(home->noelRoom->gameObject()->activeSelf());
    EXPECT_EQ(home->camControl->localPosition(), home->camCollectionPos->localPosition());
    // The won item's element is on its way and lands in its slot.
    FollowWonItem();
    // Nothing was collected before, so the first free place is slot 0. The empty slot 1 checked
    // below shows that the item landed only once.
    EXPECT_NE(Cabinet(0)->ItemAt(0), nullptr);
    EXPECT_FALSE(CollectionManager::itemCollected);
    EXPECT_EQ(Cabinet(0)->ItemAt(1), nullptr);
    // The argument is the level that should follow the won one: 1 after level 0 here, 21 after
    // level 20 in the next test.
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
    // Theme 2 goes with decor2Room and with the cabinet at index 1, so theme numbers and cabinet
    // indices are one apart.
    EXPECT_EQ(data->CurrentTheme(), 2);
    HomeManager* home = HomeManager::Instance();
    EXPECT_EQ(home->GetDecorRoom(), home->decor2Room.Get());
    EXPECT_FALSE(Cabinet(1)->lockedCover->activeSelf()) << "the second cabinet is in use";
    ExpectNoErrors();
}

TEST_F(CollectionFlowTest, WithCabinetZeroFullTheWonItemFliesIntoCabinetOne) {
    // Stored before CollectFirst, whose SetupCabinet then sees the second cabinet as open. Ids 0
    // to 9 fill cabinet 0, so the item of level 12 has to go to slot 0 of cabinet 1.
    data->SetCabinetCollectionCount(2);
    CollectFirst(10);
    PlayLevel(12);
    WinAndCollect(3);
    ASSERT_TRUE(CollectionShown());
    FollowWonItem();
    EXPECT_NE(Cabinet(1)->ItemAt(0), nullptr);
    EXPECT_EQ(ScrollShelves::Instance()->currentTab, 1) << "its cabinet in front";
    ExpectNoErrors();
}

TEST_F(CollectionFlowTest, WithNoFreeSlotTheWonItemLeavesTheScreenAndBoughtSlotsBringItIn) {
    // The cabinet count is left alone here, so the second cabinet stays closed and a full cabinet
    // 0 means no place at all.
    CollectFirst(10);
    PlayLevel(12);
    data->SetCoin(100000);
    WinAndCollect(3);
    ASSERT_TRUE(CollectionShown());
    FollowWonItem();
    EXPECT_FALSE(CollectionManager::itemCollected);
    EXPECT_EQ(Cabinet(0)->listItemPos.size(), 10u);
    // The item counts as collected although no slot took it, which lets a bought place show it
    // later.
    EXPECT_TRUE(Collected(12));

    // The player buys a row of cabinet 0: its three places show at once, the won item on one.
    Engine::GameObject* more = Cabinet(0)->moreSlotButton.Get();
    ASSERT_NE(more, nullptr);
    ASSERT_TRUE(more->activeInHierarchy());
    // Read after the win and just before the purchase, so that nothing but the price lies between
    // the two readings.
    const int coins = data->Coin();
    const int cost =
        Halvek::RemoteService::RemoteConfigManager::Instance()->GetCollectionConfig()->buySlotCost;
    Tap(*more);
    ASSERT_TRUE(test.StepUntil(
        [] { return CanvasManager::Instance()->IsShowing(eUIName::BuySlotPopup); }, 120));
    test.RunFor(0.5);
    auto* offer = CanvasManager::Instance()->FindEnabling<MoreSlotPopup>(eUIName::BuySlotPopup);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->cabinetId, 0);
    Engine::Testing::Click(test, offer->buySlotButton->gameObject());
    EXPECT_EQ(data->Coin(), coins - cost);
    // The saved number and the places on the shelf are different counts: 15 is stored while the
    // cabinet goes from 10 places to 13.
    EXPECT_EQ(data->ListCabinetItemCount(), (GameData::IdList{15}));
    ASSERT_EQ(Cabinet(0)->listItemPos.size(), 13u);
    // The new places are indices 10 to 12. The waiting item takes the first of them and the next
    // stays empty.
    ASSERT_NE(Cabinet(0)->ItemAt(10), nullptr);
    EXPECT_EQ(Cabinet(0)->ItemAt(11), nullptr);

    // After a restart (the saves read back, the scene built anew) the row is still there.
    Halvek::SaveData::SaveGameData::LoadAllData(*data);
    test.world().LoadScene("GamePlay");
    // TryInstance gives null while there is no manager, as in the frames before the new scene has
    // built its rooms.
    ASSERT_TRUE(test.StepUntil([] { return CollectionManager::TryInstance() != nullptr; }, 600));
    test.RunFor(0.5);
    EXPECT_EQ(Cabinet(0)->listItemPos.size(), 13u);
    EXPECT_NE(Cabinet(0)->ItemAt(10), nullptr);
    EXPECT_EQ(Cabinet(1)->listItemPos.size(), 12u);
    ExpectNoErrors();
}

TEST_F(CollectionFlowTest, TheRoomPickerShowsARenderOfEachRoomTheLockedOneVeiled) {
    HomeManager::Instance()->CamSetup(CamPosType::Decor);
    ASSERT_NE(CanvasManager::Instance()->Push(eUIName::CollectionPopup, {false}), nullptr);
    ASSERT_NE(CanvasManager::Instance()->Push(eUIName::CollectionPickPopup), nullptr);
    test.RunFor(0.5);
    CollectionPickPopup* picker = CollectionPickPopup::Instance();
    const auto previews = picker->gameObject()->GetComponentsInChildren<Engine::UI::PreviewImage>();
    // The size is asserted because the code below indexes both previews.
    ASSERT_EQ(previews.size(), 2u) << "a picture per room";
    const Engine::Camera* main = Engine::Camera::main();
    for (std::size_t i = 0; i < previews.size(); ++i) {
        SCOPED_TRACE(i);
        const Engine::UI::PreviewImage* preview = previews[i];
        ASSERT_NE(preview->target(), nullptr);
        const auto parts = preview->target()->GetComponentsInChildren<Engine::MeshRenderer>();
        EXPECT_GT(parts.size(), 10u) << "walls, floor, furniture and cabinets";
        for (const Engine::MeshRenderer* part : parts) {
            // ASSERT stops at the first part on a wrong layer instead of repeating the failure for
            // a whole room.
            ASSERT_EQ(part->gameObject()->layer(), preview->layer());
        }
        // A layer is a bit number in the mask: layer 9, for instance, is the bit 1 << 9 = 512, and
        // the main camera must have that bit clear.
        EXPECT_EQ(main->cullingMask & (1u << preview->layer()), 0u)
            << "the room's model is not seen by the main camera";
        EXPECT_NE(preview->texture(), nullptr);
    }
    // On a shared layer, each room's model could turn up in the other's picture.
    EXPECT_NE(previews[0]->layer(), previews[1]->layer());
    EXPECT_FALSE(picker->listLockRoom[0]->activeSelf());
    EXPECT_TRUE(picker->listLockRoom[1]->activeSelf()) << "the modern room is not open yet";
    ExpectNoErrors();
}

TEST_F(CollectionFlowTest, AWonDecorationArrivesInItsRoomAfterASecondThenPlayGoesBackToTheTable) {
    constexpr int kPalmLevel = 10;
    // The test rests on this level giving a decoration; if the catalogue changes, it stops here
    // rather than in a later wait.
    ASSERT_TRUE(GameConfig::Instance()->GetLevel(kPalmLevel).decorItem);
    PlayLevel(kPalmLevel);
    WinAndCollect(1);
    HomeManager* home = HomeManager::Instance();
    DecorController* room = home->noelRoom.Get();
    SetItemColor* palm = nullptr;
    // Searched by id, since a decoration's place in the list need not match its level.
    for (const auto& decoration : room->listItemDecor) {
        if (decoration->id == kPalmLevel) {
            palm = decoration.Get();
        }
    }
    ASSERT_NE(palm, nullptr);
    ASSERT_TRUE(test.StepUntil([&] { return room->gameObject()->activeInHierarchy(); }, 600));
    // The hidden state must be read as soon as the menu shows; stepping further here would use up
    // the second the decoration waits.
    ASSERT_TRUE(test.StepUntil(
        [] { return HomeMenuBase::IsInstanceValid() && HomeMenuBase::Instance()->isShowing(); },
        600));
    EXPECT_FALSE(palm->gameObject()->activeSelf()) << "hidden while the camera frames its spot";
    // Slightly more than the one second of waiting, so the check does not fall on the very frame
    // of the change.
    test.RunFor(1.1);
    EXPECT_TRUE(palm->gameObject()->activeSelf());
    EXPECT_FALSE(Collected(kPalmLevel)) << "a decoration is not a shelf item";
    ASSERT_TRUE(PlayFromHome(kPalmLevel + 1));
    EXPECT_FALSE(room->gameObject()->activeSelf());
    EXPECT_EQ(home->camControl->localPosition(), home->camGameplayPos->localPosition());
    ExpectNoErrors();
}

}  // namespace
