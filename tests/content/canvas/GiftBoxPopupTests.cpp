/*
 * Wins levels through to their reward popups and checks what the player ends up with: a boxed gun
 * skin, or a relic that joins the collection and pays coins. A test plays a level by number, ends
 * it with a star count, waits for the popup, then clicks or sends pointer events while stepping
 * time. The box in the world and the popup over it are separate objects that must stay in step, so
 * the tests watch both. Results are read from the player's data as well as the screen, so a reward
 * that is only displayed does not pass.
 */
#include <gtest/gtest.h>

#include "content/canvas/GamePlayFixture.h"
#include "engine/Core/Transform.h"
#include "engine/Render/Camera.h"
#include "game/gameplay/Stars.h"
#include "game/rewards/GiftBoxController.h"
#include "game/rewards/GiftBoxPopup.h"
#include "game/rewards/RareRelicPopup.h"
#include "game/rewards/VictoryPopup.h"

namespace {

// The catalogue's first gift level (a gun skin in a box) and first relic level.
constexpr int kGiftLevel = 8;
// Serves both as a gun id in the player's data and as an index into the popup's listGun, so the
// two must keep the same order.
constexpr int kGiftGun = 2;
constexpr int kRelicLevel = 5;

class GiftBoxPopupTest : public GamePlayFixture {
protected:
    // Gives null if the popup does not turn up, so callers assert on the result before going on.
    GiftBoxPopup* WinGift() {
        PlayLevel(kGiftLevel);
        EndLevel(3);
        return WaitFor<GiftBoxPopup>(eUIName::GiftBoxPopup);
    }

    // Where the player sees the gift box.
    static glm::vec2 BoxOnScreen() {
        // Needs a box that has already been made: its pointer is empty until the first showing, so
        // call this after WinGift.
        const GiftBoxController* box = GiftBoxController::TryInstance();
        return glm::vec2(
            Engine::Camera::main()->WorldToScreenPoint(box->box->transform()->position()));
    }
};

// The box costs the level nothing until a gift is won: its models are made when the box is first
// shown, once; later showings show the same box.
TEST_F(GiftBoxPopupTest, TheBoxIsMadeWhenFirstShownAndOnlyOnce) {
    GiftBoxController* box = GiftBoxController::TryInstance();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->box) << "not made with the scene";
    EXPECT_EQ(box->transform()->childCount(), 0);
    // With no model made yet, the hit test has to answer false rather than reach for the missing
    // box.
    EXPECT_FALSE(box->IsUnder(glm::vec2(270.0f, 480.0f)));

    ASSERT_NE(WinGift(), nullptr);
    ASSERT_TRUE(box->box) << "made by the gift popup's showing";
    EXPECT_TRUE(box->IsShown());
    EXPECT_EQ(box->transform()->childCount(), 1);
    EXPECT_NE(box->transform()->Find("Box/Body"), nullptr);
    EXPECT_NE(box->transform()->Find("Box/Lid"), nullptr);
    EXPECT_TRUE(box->IsUnder(BoxOnScreen())) << "its collider takes taps";
    // The instance id tells a reused box from a rebuilt one; a child count of 1 would look the
    // same in both cases.
    const std::uint64_t made = box->box->GetInstanceID();

    box->Hide();
    box->Show();
    EXPECT_EQ(box->box->GetInstanceID(), made) << "the same box";
    EXPECT_EQ(box->transform()->childCount(), 1);
    EXPECT_EQ(Warnings("GiftBox"), 0) << "its clips find the box they animate";
    ExpectNoErrors();
}

TEST_F(GiftBoxPopupTest, OpenShowsTheGiftGunUnlocksAndSelectsItAndCollectGoesOn) {
    GiftBoxPopup* popup = WinGift();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(data->CurrentLevel(), kGiftLevel + 1) << "advanced with the victory";
    GiftBoxController* box = GiftBoxController::TryInstance();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsShown());
    EXPECT_FALSE(popup->collectButton->gameObject()->activeSelf());
    EXPECT_FALSE(data->CheckGunUnlock(kGiftGun));

    Engine::Testing::Click(test, popup->openButton->gameObject());
    // The two waits bracket the opening: at 0.5 s the gun must still be locked, and at 0.5 + 0.6 =
    // 1.1 s it must be granted.
    test.RunFor(0.5);
    EXPECT_FALSE(data->CheckGunUnlock(kGiftGun)) << "granted when the box is open";
    test.RunFor(0.6);
    EXPECT_FALSE(box->IsShown());
    EXPECT_TRUE(data->CheckGunUnlock(kGiftGun));
    EXPECT_EQ(data->GunSelectedID(), kGiftGun);
    EXPECT_EQ(popup->grantedGun, kGiftGun);
    for (std::size_t id = 0; id < popup->listGun.size(); ++id) {
        EXPECT_EQ(popup->listGun[id]->activeSelf(), static_cast<int>(id) == kGiftGun) << id;
    }
    EXPECT_TRUE(popup->collectButton->gameObject()->activeSelf());

    Engine::Testing::Click(test, popup->collectButton->gameObject());
    ASSERT_TRUE(PlayFromHome(kGiftLevel + 1));
    EXPECT_FALSE(popup->isShowing());
    EXPECT_FALSE(box->IsShown());
    // The victory already moved level 8 on to 9, so collecting must not move it to 10.
    EXPECT_EQ(data->CurrentLevel(), kGiftLevel + 1) << "advanced once";
    EXPECT_FALSE(Collected(kGiftLevel));
    ExpectNoErrors();
}

TEST_F(GiftBoxPopupTest, ATapOnTheBoxOpensItAndADragDoesNot) {
    GiftBoxPopup* popup = WinGift();
    ASSERT_NE(popup, nullptr);
    GiftBoxController* box = GiftBoxController::TryInstance();
    const glm::vec2 at = BoxOnScreen();
    ASSERT_TRUE(box->IsUnder(at));

    // 4 px between the press and the release: a drag.
    test.PointerDown(at);
    // A frame after each pointer event lets the press, the move and the release be handled one at
    // a time.
    test.Step();
    test.PointerMove(at + glm::vec2(4.0f, 0.0f));
    test.Step();
    test.PointerUp(at + glm::vec2(4.0f, 0.0f));
    test.Step();
    EXPECT_FALSE(box->Opening());

    // 2 px: a tap.
    test.PointerDown(at);
    test.Step();
    // With the drag above, this puts the limit between tap and drag somewhere from 2 to 4 px.
    test.PointerUp(at + glm::vec2(2.0f, 0.0f));
    test.Step();
    EXPECT_TRUE(box->Opening());
    test.RunFor(1.2);
    EXPECT_TRUE(data->CheckGunUnlock(kGiftGun));
    EXPECT_TRUE(popup->collectButton->gameObject()->activeSelf());
    EXPECT_FALSE(popup->openButton->gameObject()->activeSelf());
}

TEST_F(GiftBoxPopupTest, AKeptRelicIsCollectedAndTheVictoryPopupPaysForIt) {
    PlayLevel(kRelicLevel);
    EndLevel(2);
    auto* relic = WaitFor<RareRelicPopup>(eUIName::RareRelicPopup);
    ASSERT_NE(relic, nullptr);
    // Read before the relic is collected, so the 150 checked at the end covers every coin gained
    // from that click until the next level.
    const int coins = data->Coin();
    Engine::Testing::Click(test, relic->collectButton->gameObject());
    auto* victory = WaitFor<VictoryPopup>(eUIName::WinPopup);
    ASSERT_NE(victory, nullptr);
    EXPECT_TRUE(Collected(kRelicLevel));
    EXPECT_EQ(data->CurrentLevel(), kRelicLevel + 1);
    EXPECT_FALSE(victory->stars->gameObject()->activeSelf()) << "no stars after a relic";
    test.RunFor(3.0);
    Engine::Testing::Click(test, victory->noThanksButton->gameObject());
    ASSERT_TRUE(PlayFromHome(kRelicLevel + 1));
    EXPECT_EQ(data->Coin(), coins + 150);
    EXPECT_EQ(data->CurrentLevel(), kRelicLevel + 1);
    ExpectNoErrors();
}

}  // namespace
