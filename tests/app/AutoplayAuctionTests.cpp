/*
 * Tests the autoplay's auction decisions and its checks on the outcome, using plain values with no
 * game running. ChooseRelic and PlanAuction are tried over seeds and auction counts. The two Check
 * functions return a list of broken rules, so an empty list is a pass and the tests compare sizes.
 */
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
    // Both picks must turn up as the first among the 16 seeds.
    EXPECT_EQ(firsts.size(), 2u);
}

TEST(AutoplayAuction, PlansRevealEveryHandOnceWithNoneOneOrTwoAds) {
    std::set<int> adCounts;
    for (int auctions = 0; auctions < 3; ++auctions) {
        const AuctionPlan plan = PlanAuction(auctions, 3);
        adCounts.insert(plan.adReveals);
        int order[3] = {plan.order[0], plan.order[1], plan.order[2]};
        // Sorting drops the sequence, so any order passes as long as hands 0, 1 and 2 each appear
        // once.
        std::sort(order, order + 3);
        EXPECT_TRUE(order[0] == 0 && order[1] == 1 && order[2] == 2);
    }
    EXPECT_EQ(adCounts, (std::set<int>{0, 1, 2})) << "three auctions in a run try every count";
}

TEST(AutoplayAuction, TheSaleMustCreditExactlyThePrice) {
    AuctionFacts kept;
    EXPECT_TRUE(CheckAuctionSaves(kept).empty()) << "a kept relic has no sale";
    // 1000 coins before plus the price of 360 makes 1360 after; setting coinsAfter back to 1000
    // breaks that one rule.
    AuctionFacts sale{true, true, 360, 1000, 1360};
    EXPECT_TRUE(CheckAuctionSaves(sale).empty());
    sale.coinsAfter = 1000;
    EXPECT_EQ(CheckAuctionSaves(sale).size(), 1u);
    AuctionFacts unsold{true, false, 0, 0, 0};
    EXPECT_EQ(CheckAuctionSaves(unsold).size(), 1u);
}

TEST(AutoplayAuction, AFailedAdMustRevealNothingAndLeaveTheSavesAlone) {
    FailedAdCheck check;
    check.hand = 2;
    check.revealedBefore = 1;
    check.coinsBefore = 800;
    check.levelBefore = 23;
    check.collectedBefore = {0, 1, 2};
    struct Case {
        const char* what;
        int revealed;
        bool handRevealed;
        std::int64_t coins;
        std::int32_t level;
        std::vector<std::int32_t> collected;
        std::size_t broken;
    };
    // The last number is how many rules must break. A higher reveal count and the revealed hand
    // count as one, so the final case gives 3: reveal, coins and level. Coins may move neither
    // way.
    const Case cases[] = {
        {"nothing changed", 1, false, 800, 23, {0, 1, 2}, 0},
        {"the offer revealed", 2, true, 800, 23, {0, 1, 2}, 1},
        {"coins paid", 1, false, 1404, 23, {0, 1, 2}, 1},
        {"coins taken", 1, false, 700, 23, {0, 1, 2}, 1},
        {"the relic collected", 1, false, 800, 23, {0, 1, 2, 23}, 1},
        {"revealed and paid", 2, true, 1404, 24, {0, 1, 2}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(
            CheckFailedAd(check, c.revealed, c.handRevealed, c.coins, c.level, c.collected).size(),
            c.broken);
    }
}

}  // namespace
