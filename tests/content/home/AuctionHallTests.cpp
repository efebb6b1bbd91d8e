/*
 * Takes a relic from a won level to the auction, sells it with two taps on an offer, and follows
 * the sale until the scene has reloaded on the home menu. Auction does the shared way in; the
 * tests then check the hall, the auctioneer, the money and the music. The hall is created by the
 * first auction view and afterwards only shown or hidden. Timing matters throughout, since offers
 * take taps only after the opening hands have risen.
 */
#include <gtest/gtest.h>

#include "../canvas/GamePlayFixture.h"
#include "content/home/AuctionHall.h"
#include "engine/Animation/Animator.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Core/World.h"
#include "engine/Render/Camera.h"
#include "game/Audio/AudioManager.h"
#include "game/config/GameConfig.h"
#include "game/home/AuctionPopup.h"
#include "game/home/AuctionRoom.h"
#include "game/home/GirlAuctionController.h"
#include "game/home/HomeManager.h"
#include "game/rewards/RareRelicPopup.h"

namespace {

using Halvek::Audio::AudioManager;
using Halvek::Audio::eMusicName;

// The catalogue's first relic level.
constexpr int kRelicLevel = 5;

class AuctionHallTest : public GamePlayFixture {
protected:
    // Wins the relic level and sends the relic to the auction; the auction screen once shown.
    AuctionPopup* Auction(int level) {
        // The level has to be one with a relic, because the relic popup is the way to the auction.
        // If that popup does not appear the result is null, which callers assert on.
        PlayLevel(level);
        EndLevel(1);
        auto* relic = WaitFor<RareRelicPopup>(eUIName::RareRelicPopup);
        if (!relic) {
            return nullptr;
        }
        Engine::Testing::Click(test, relic->auctionButton->gameObject());
        return WaitFor<AuctionPopup>(eUIName::AuctionPopup);
    }
    // The id counts from 0 and is the position in the popup's list of sell buttons.
    Engine::GameObject* OfferButton(AuctionPopup* popup, int id) {
        return popup->listSellButton[static_cast<std::size_t>(id)]->gameObject();
    }
    bool Playing(eMusicName name) {
        // Without an audio manager the answer is false, so a check fails instead of crashing.
        AudioManager* audio = AudioManager::TryInstance();
        return audio && audio->IsSameMusicClip(audio->GetAudioClip(name));
    }
};

TEST_F(AuctionHallTest, ARelicSoldAtTheAuctionPaysAdvancesAndReloadsOnTheHomeMenu) {
    const int coins = data->Coin();
    AuctionPopup* popup = Auction(kRelicLevel);
    ASSERT_NE(popup, nullptr);
    // A copy, not a reference: the sale moves the player on to the next level, while the checks at
    // the end still need the price of this one.
    const ItemCollectionInfo record = *GameManager::LevelRecord();
    // This pointer, like room and girl below, belongs to the scene that the sale reloads. After
    // the reload the test asks for Instance() again.
    HomeManager* home = HomeManager::Instance();
    ASSERT_TRUE(home->auctionRoom->activeSelf()) << "the hall is in view";
    AuctionRoom* room = home->auctionRoom->GetComponent<AuctionRoom>();
    ASSERT_NE(room->item(), nullptr) << "the relic on the podium";
    EXPECT_TRUE(room->girlNoel->gameObject()->activeSelf());
    EXPECT_FALSE(room->girlSecond->gameObject()->activeSelf());
    EXPECT_FALSE(HomeManager::IsShowing(eUIName::GameplayMenu));
    EXPECT_TRUE(Playing(eMusicName::BGAuction));

    // A tap while the first hand is still rising meets the blocker.
    test.RunFor(1.4);
    Engine::Testing::Click(test, OfferButton(popup, 0));
    // The tap at 1.4 s was swallowed and no offer was counted. Two seconds later the same tap
    // works.
    EXPECT_EQ(popup->auctionCount, 0);
    test.RunFor(2.0);
    Engine::Testing::Click(test, OfferButton(popup, 0));
    // The first tap only puts the offer on the table, at the level's base price; the second tap on
    // the same button accepts it.
    EXPECT_EQ(popup->listDealStatus[0], record.sellValue);
    Engine::Testing::Click(test, OfferButton(popup, 0));
    EXPECT_EQ(data->Coin(), coins + record.sellValue) << "credited at once";

    // The gavel falls onto the sound block, the auctioneer celebrates, the scene reloads on the
    // home menu.
    GirlAuctionController* girl = room->girlNoel.Get();
    EXPECT_TRUE(girl->hammer->activeSelf());
    const Engine::Transform* lectern = home->auctionRoom->transform()->Find("Lectern");
    ASSERT_NE(lectern, nullptr);
    // Where the head's centre rests on the block.
    const glm::vec3 rest = lectern->TransformPoint(Content::kSoundBlockTop) +
                           glm::vec3(0.0f, Content::kGavelHeadRadius * 1.3f, 0.0f);
    // Keeps the smallest distance seen between gavel head and block, and the time it was reached.
    // Comparing the closest approach avoids guessing the exact frame of the hit.
    float nearest = 1e9f;
    double at = 0.0;
    // Runs in steps of 1/60 s. The time noted is that from before the step, so it may lag by one
    // frame; the tolerance of 0.06 s is a little over three frames.
    for (double t = 0.0; t < Content::kGavelDoneSeconds; t += 1.0 / 60.0) {
        test.Step();
        const glm::vec3 head = girl->hammer->transform()->TransformPoint(Content::kGavelHead);
        if (glm::length(head - rest) < nearest) {
            nearest = glm::length(head - rest);
            at = t;
        }
    }
    EXPECT_LT(nearest, 0.1f) << "the gavel's head comes down on the sound block";
    EXPECT_NEAR(at, Content::kGavelHitSeconds, 0.06) << "at the hit";
    // A short margin past the end of the swing, after which the hammer must be hidden.
    test.RunFor(0.1);
    EXPECT_FALSE(girl->hammer->activeSelf());
    const int vic = girl->animator->GetInteger("vic");
    // Either of the two celebrations will do; the test does not fix which one is played.
    EXPECT_TRUE(vic == 0 || vic == 1) << vic;
    // The menu may not exist while the scene reloads, so its validity is tested before Instance()
    // is used.
    ASSERT_TRUE(test.StepUntil(
        [] { return HomeMenuBase::IsInstanceValid() && HomeMenuBase::Instance()->isShowing(); },
        20 * 60));
    EXPECT_EQ(data->CurrentLevel(), kRelicLevel + 1);
    EXPECT_FALSE(Collected(kRelicLevel)) << "sold, not collected";
    // The same total as right after the tap: the reload has not paid a second time.
    EXPECT_EQ(data->Coin(), coins + record.sellValue);
    // The reloaded scene leaves its hall to its first auction view.
    EXPECT_FALSE(HomeManager::Instance()->auctionRoom);
    EXPECT_TRUE(Engine::FindObjectsOfType<AuctionRoom>(true).empty());
    EXPECT_TRUE(Playing(eMusicName::BGM)) << "the home music is back";
    ExpectNoErrors();
}

// The hall costs the level nothing: the first auction view builds it (the relic's way there does
// so under the loading cover), once; the views after show the same hall.
TEST_F(AuctionHallTest, TheHallIsBuiltByTheFirstAuctionViewAndOnlyOnce) {
    HomeManager* home = HomeManager::Instance();
    EXPECT_FALSE(home->auctionRoom) << "not built with the scene";
    // The camera position comes with the hall, so both stay unset until the first auction view.
    EXPECT_FALSE(home->camAuctionPos);
    EXPECT_TRUE(Engine::FindObjectsOfType<AuctionRoom>(true).empty());

    ASSERT_NE(Auction(kRelicLevel), nullptr);
    ASSERT_TRUE(home->auctionRoom) << "built by the auction view";
    EXPECT_TRUE(home->auctionRoom->activeSelf());
    ASSERT_TRUE(home->camAuctionPos);
    EXPECT_EQ(home->mainCam->fieldOfView, home->auctionFOV);
    EXPECT_EQ(Engine::FindObjectsOfType<AuctionRoom>(true).size(), 1u);
    // The id identifies the object itself, so a hall that was destroyed and built anew would be
    // noticed.
    const std::uint64_t built = home->auctionRoom->GetInstanceID();

    // Leaving for the home view only switches the hall off, and coming back must switch the same
    // one on again.
    home->CamSetup(CamPosType::Home);
    EXPECT_FALSE(home->auctionRoom->activeSelf());
    home->CamSetup(CamPosType::Auction);
    EXPECT_EQ(home->auctionRoom->GetInstanceID(), built) << "the same hall";
    EXPECT_TRUE(home->auctionRoom->activeSelf());
    EXPECT_EQ(Engine::FindObjectsOfType<AuctionRoom>(true).size(), 1u);
    ExpectNoErrors();
}

TEST_F(AuctionHallTest, FromLevelIndexTwentyTheSecondAuctioneerSellsAndTheSecondRoomOpens) {
    // The search starts at 20 and takes the first level that has a rock. The bound is tested
    // before the list is indexed, and reaching 40 means that no such level was found.
    int level = 20;
    const auto catalogue = GameConfig::Instance()->itemCollectionData;
    while (level < 40 && catalogue->listItemCollection[static_cast<std::size_t>(level)].rockType ==
                             RockType::None) {
        ++level;
    }
    ASSERT_LT(level, 40) << "a relic level from index 20";
    AuctionPopup* popup = Auction(level);
    ASSERT_NE(popup, nullptr);
    AuctionRoom* room = HomeManager::Instance()->auctionRoom->GetComponent<AuctionRoom>();
    // The auctioneers swap places compared with the sale at level 5: only the second one is
    // active.
    EXPECT_FALSE(room->girlNoel->gameObject()->activeSelf());
    ASSERT_TRUE(room->girlSecond->gameObject()->activeSelf());
    // Long enough for the blocker to be gone; the first test finds the offers open after 3.4 s.
    test.RunFor(3.5);
    // Two taps on the third offer, one to put it forward and one to accept.
    Engine::Testing::Click(test, OfferButton(popup, 2));
    Engine::Testing::Click(test, OfferButton(popup, 2));
    ASSERT_TRUE(test.StepUntil(
        [] { return HomeMenuBase::IsInstanceValid() && HomeMenuBase::Instance()->isShowing(); },
        20 * 60));
    EXPECT_EQ(data->CurrentLevel(), level + 1);
    // The room checks apply only if the relic level found is the one just before the second room.
    // For a later relic level they are skipped.
    if (level + 1 == GameData::SecondRoomLevel) {
        EXPECT_EQ(data->CabinetCollectionCount(), 2);
        EXPECT_EQ(data->CurrentTheme(), 2);
    }
    ExpectNoErrors();
}

}  // namespace
