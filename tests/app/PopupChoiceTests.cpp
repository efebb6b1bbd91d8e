#include <gtest/gtest.h>

#include "app/PopupChoice.h"

#include <set>
#include <utility>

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
    // Every pair of first choices comes with some seed among the first few.
    std::set<std::pair<VictoryPick, GiftPick>> firsts;
    for (std::uint32_t seed = 0; seed < 16; ++seed) {
        firsts.emplace(ChooseVictory(0, seed), ChooseGift(0, seed));
    }
    EXPECT_EQ(firsts.size(), 4u);
}

}  // namespace
