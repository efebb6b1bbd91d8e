#include <gtest/gtest.h>

#include "app/PopupChoice.h"

using Shinebox::ChooseContinueButton;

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

}  // namespace
