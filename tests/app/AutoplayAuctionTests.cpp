#include "app/AutoplayAuction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using namespace Shinebox;

TEST(AutoplayAuction, RelicsAlternateAndTheSeedPicksTheFirst) {
    std::set<RelicPick> firsts;
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
        const RelicPick first = ChooseRelic(0, seed);
        firsts.insert(first);
        EXPECT_NE(ChooseRelic(1, seed), first) << seed;
        EXPECT_EQ(ChooseRelic(2, seed), first) << seed;
    }
    EXPECT_EQ(firsts.size(), 2u);
}

TEST(AutoplayAuction, PlansRevealEveryHandOnceWithNoneOneOrTwoAds) {
    std::set<int> adCounts;
    for (int auctions = 0; auctions < 3; ++auctions) {
        const AuctionPlan plan = PlanAuction(auctions, 3);
        adCounts.insert(plan.adReveals);
        int order[3] = {plan.order[0], plan.order[1], plan.order[2]};
        std::sort(order, order + 3);
        EXPECT_TRUE(order[0] == 0 && order[1] == 1 && order[2] == 2);
    }
    EXPECT_EQ(adCounts, (std::set<int>{0, 1, 2})) << "three auctions in a run try every count";
}

TEST(AutoplayAuction, TheSaleMustCreditExactlyThePrice) {
    AuctionFacts kept;
    EXPECT_TRUE(CheckAuctionSaves(kept).empty()) << "a kept relic has no sale";
    AuctionFacts sale{true, true, 360, 1000, 1360};
    EXPECT_TRUE(CheckAuctionSaves(sale).empty());
    sale.coinsAfter = 1000;
    EXPECT_EQ(CheckAuctionSaves(sale).size(), 1u);
    AuctionFacts unsold{true, false, 0, 0, 0};
    EXPECT_EQ(CheckAuctionSaves(unsold).size(), 1u);
}

}  // namespace
