#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/AutoplayRules.h"

namespace Shinebox {

// What the bot does with a relic: keeps it ("COLLECT") or sends it to the auction. Relics
// alternate between the two; the seed picks which comes first.
enum class RelicPick { Keep, Auction };
RelicPick ChooseRelic(int relicsBefore, std::uint32_t seed);

// The bot's plan for one auction: the hands in the order it reveals them (the first for free),
// how many of them after the first it reveals through a rewarded ad (0, 1 or 2), drawn from the
// seed and the auctions before.
struct AuctionPlan {
    int order[3] = {0, 1, 2};
    int adReveals = 0;
};
AuctionPlan PlanAuction(int auctionsBefore, std::uint32_t seed);

// What happened in a level's auction, for the rules of its saves.
struct AuctionFacts {
    bool auctioned = false;  // the relic went to the auction
    bool sold = false;
    int price = 0;                 // the revealed price sold at
    std::int64_t coinsBefore = 0;  // saved balance when the sale was pressed
    std::int64_t coinsAfter = 0;   // saved balance once the sale was credited
};
// The sale credits exactly the price sold at, at once. One message per rule broken.
std::vector<std::string> CheckAuctionSaves(const AuctionFacts& auction);

// A rewarded ad that fails must cost nothing. With --ads=device (the adapters over the simulated
// networks, which can be told to fail), the run's first ad reveal is shown by a network that
// fails to display it: the bot waits for the auction screen's own answer to that ad, checks
// that the saves and the screen show nothing paid or revealed, lets the network show ads again
// and taps the offer once more.
struct FailedAdCheck {
    enum class Stage { Planned, Waiting, Done };
    Stage stage = Stage::Planned;
    int hand = -1;           // the offer whose reveal fails
    int answersBefore = 0;   // AuctionPopup::adsAnswered() at the tap
    int revealedBefore = 0;  // AuctionPopup::auctionCount at the tap
    std::int64_t coinsBefore = 0;
    std::int32_t levelBefore = 0;
    std::vector<std::int32_t> collectedBefore;
};
// What the failed ad changed: `revealed` offers revealed and `handRevealed` for its offer, read
// from the screen once it answered, and the saves then. One message per rule broken.
std::vector<std::string> CheckFailedAd(const FailedAdCheck& check, int revealed, bool handRevealed,
                                       std::int64_t coins, std::int32_t level,
                                       const std::vector<std::int32_t>& collected);

}  // namespace Shinebox
