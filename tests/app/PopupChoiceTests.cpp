#include <gtest/gtest.h>

#include "app/PopupChoice.h"

using Shinebox::ChooseContinueButton;
using Shinebox::ChooseGift;
using Shinebox::ChooseVictory;
using Shinebox::GiftPick;
using Shinebox::VictoryPick;

namespace {

TEST(PopupChoice, PressesTheButtonThatGoesOnWithTheGame) {
    struct Case {
        std::vector<std::string> buttons;
        int chosen;
    };
    const Case cases[] = {
        // A relic is kept, not sent to the auction.
        {{"AuctionButton Auction", "CollectButton Keep it"}, 1},
        {{"CloseButton", "ClaimButton Claim"}, 1},
        // A multiplied reward needs an ad: the plain choice is taken.
        {{"X3Button Claim x3", "NoThanksButton No, thanks"}, 1},
        {{"Ads Button Watch", "Home", "SettingButton"}, -1},
        {{"Next Level", "Replay"}, 0},
        {{"OPEN"}, 0},
        {{}, -1},
        {{"Panel", "Title"}, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseContinueButton(c.buttons), c.chosen)
            << (c.buttons.empty() ? "(none)" : c.buttons[0]);
    }
}

TEST(PopupChoice, VictoriesAndGiftsAlternateAndTheSeedPicksTheFirst) {
    for (std::uint32_t seed = 0; seed < 8; ++seed) {
        SCOPED_TRACE(seed);
        for (int n = 0; n < 4; ++n) {
            EXPECT_NE(ChooseVictory(n, seed), ChooseVictory(n + 1, seed));
            EXPECT_NE(ChooseGift(n, seed), ChooseGift(n + 1, seed));
        }
    }
    // Each first choice comes with some seed, and the two do not always start alike.
    EXPECT_NE(ChooseVictory(0, 0), ChooseVictory(0, 1));
    EXPECT_NE(ChooseGift(0, 0), ChooseGift(0, 2));
    EXPECT_EQ(ChooseVictory(0, 0), VictoryPick::NoThanks);
    EXPECT_EQ(ChooseGift(0, 1), GiftPick::OpenButton);
    EXPECT_EQ(ChooseVictory(0, 3), VictoryPick::Triple);
    EXPECT_EQ(ChooseGift(0, 3), GiftPick::TapBox);
}

}  // namespace
