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

}  // namespace Shinebox
