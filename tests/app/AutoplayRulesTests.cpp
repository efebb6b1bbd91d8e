/*
 * Tests the rules applied to the saves after a victory, to the coins and guns paid out, and to the
 * days that pass between levels. Won builds a before and after pair that keeps the rules for an
 * ordinary level, and Facts says what sort of level was played; a test adjusts either one and
 * counts the messages that come back. An exact count of one matters, since it shows that a single
 * breach is not reported under a second rule as well. The last test needs no saves and walks the
 * schedules of many seeds.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/AutoplayRules.h"
#include "game/config/ItemCollectionInfo.h"

using namespace Shinebox;

namespace {

TEST(AutoplayRules, NamesALevelByWhatShapesItsCourse) {
    struct Case {
        RockType rock;
        std::int32_t gift;
        bool foam;
        bool special;
        LevelKind kind;
    };
    // Several traits can be set together: rock goes before foam and special, a gift before foam,
    // and foam before special, so the order of the checks in KindOf decides these rows.
    const Case cases[] = {
        {RockType::None, 0, false, false, LevelKind::Normal},
        {RockType::None, 0, true, false, LevelKind::Foam},
        {RockType::Vertical, 0, true, true, LevelKind::Rock},
        {RockType::None, 2, true, false, LevelKind::Gift},
        {RockType::None, 0, true, true, LevelKind::Foam},
        {RockType::None, 0, false, true, LevelKind::Special},
    };
    for (const Case& c : cases) {
        ItemCollectionInfo record;
        record.rockType = c.rock;
        record.skinGiftBoxID = c.gift;
        record.isFoamLevel = c.foam;
        record.isSpecialLevel = c.special;
        EXPECT_EQ(KindOf(record), c.kind) << ToString(c.kind);
    }
}

// The saves before level `index` and after a victory that followed every rule.
struct Won {
    SavedProgress before;
    SavedProgress after;
    Won(std::int32_t index, bool collects) {
        before.currentLevel = index;
        before.collected = {0};
        before.levels[index] = {2, 1};
        // Copied before the changes, so a field not touched below is equal on both sides.
        after = before;
        after.currentLevel = index + 1;
        if (collects) {
            after.collected.push_back(index);
        }
        after.levels[index] = {3, 2};
    }
};

LevelFacts Facts(std::int32_t index) {
    LevelFacts facts;
    facts.index = index;
    // Five guns, numbered 0 to 4 in the gift test, are what counts as owning every gun.
    facts.remoteSkinCount = 5;
    return facts;
}

TEST(AutoplayRules, AVictoryThatFollowsTheRulesPasses) {
    EXPECT_TRUE(CheckVictorySaves(Facts(4), Won(4, true).before, Won(4, true).after).empty());

    LevelFacts decor = Facts(10);
    decor.decor = true;
    EXPECT_TRUE(CheckVictorySaves(decor, Won(10, false).before, Won(10, false).after).empty());

    LevelFacts relic = Facts(5);
    relic.rock = true;
    Won kept(5, true);
    kept.after.levels[5] = {3, 1};  // played once more; the victory is not counted
    EXPECT_TRUE(CheckVictorySaves(relic, kept.before, kept.after).empty());
    // Here the pair goes from {2, 1} to {3, 2}: a victory counted for a relic is the one breach.
    EXPECT_EQ(CheckVictorySaves(relic, Won(5, true).before, Won(5, true).after).size(), 1u);
    // A relic sold at the auction stays out of the collection.
    relic.auctioned = true;
    Won sold(5, false);
    sold.after.levels[5] = {3, 1};
    EXPECT_TRUE(CheckVictorySaves(relic, sold.before, sold.after).empty());
    EXPECT_EQ(CheckVictorySaves(relic, kept.before, kept.after).size(), 1u);
    relic.auctioned = false;

    // A first play: the level had no record yet.
    Won first(0, true);
    // The constructor puts item 0 in the collection, which here is the item to be won, so both
    // sides are set up anew.
    first.before.collected.clear();
    first.before.levels.clear();
    first.after.collected = {0};
    first.after.levels[0] = {1, 1};
    EXPECT_TRUE(CheckVictorySaves(Facts(0), first.before, first.after).empty());
}

TEST(AutoplayRules, TheSecondRoomOpensWhenTheLevelIndexReaches21) {
    Won twenty(20, true);
    // Winning index 20 saves 21, and with it cabinets and theme both go to 2.
    twenty.after.cabinets = 2;
    twenty.after.theme = 2;
    EXPECT_TRUE(CheckVictorySaves(Facts(20), twenty.before, twenty.after).empty());

    Won noRoom(20, true);
    EXPECT_EQ(CheckVictorySaves(Facts(20), noRoom.before, noRoom.after).size(), 1u);
    // Winning 19 saves 20, one short of 21. Both fields are wrong but come back as one message.
    Won early(19, true);
    early.after.cabinets = 2;
    early.after.theme = 2;
    EXPECT_EQ(CheckVictorySaves(Facts(19), early.before, early.after).size(), 1u);
}

TEST(AutoplayRules, PastTheLastLevelTheLastOneIsPlayedAgain) {
    Won last(39, true);
    last.before.currentLevel = 40;  // the victory on 39 saved 40; the set-up plays 39 again
    last.after.currentLevel = 40;
    EXPECT_TRUE(CheckVictorySaves(Facts(39), last.before, last.after).empty());
    // With index 38 the saved 40 no longer fits; this message has to come first, and others may
    // follow it.
    const std::vector<std::string> broken = CheckVictorySaves(Facts(38), last.before, last.after);
    ASSERT_FALSE(broken.empty());
    EXPECT_EQ(broken[0], "the saved level index was 40 when level index 38 started");
}

TEST(AutoplayRules, AGiftGivesTheItemOnlyWhenItsGunAndEveryGunAreOwned) {
    LevelFacts gift = Facts(8);
    gift.giftSkin = 2;
    Won notOwned(8, false);
    EXPECT_TRUE(CheckVictorySaves(gift, notOwned.before, notOwned.after).empty());
    // Gun 2 is not owned, so the gift is the gun; the item in the collection is the breach.
    Won wrongly(8, true);
    EXPECT_EQ(CheckVictorySaves(gift, wrongly.before, wrongly.after).size(), 1u);

    Won allOwned(8, true);
    allOwned.before.guns = {0, 1, 2, 3, 4};
    allOwned.after.guns = allOwned.before.guns;
    EXPECT_TRUE(CheckVictorySaves(gift, allOwned.before, allOwned.after).empty());
    // Owned, but not every gun: the popup grants another one, the item is not collected.
    Won someOwned(8, false);
    someOwned.before.guns = {0, 2};
    EXPECT_TRUE(CheckVictorySaves(gift, someOwned.before, someOwned.after).empty());
}

TEST(AutoplayRules, EachBrokenRuleIsReported) {
    struct Case {
        const char* name;
        void (*breakIt)(SavedProgress&);
        const char* fragment;
    };
    // The unbroken save after level index 4 has index 5, items {0, 4} and {3, 2} for the level;
    // each row spoils one of these or the rooms.
    const Case cases[] = {
        {"not advanced", [](SavedProgress& p) { p.currentLevel = 4; }, "level index is 4, not 5"},
        {"advanced twice", [](SavedProgress& p) { p.currentLevel = 6; }, "is 6, not 5"},
        {"not collected", [](SavedProgress& p) { p.collected = {0}; }, "not in the collection"},
        {"lost an item", [](SavedProgress& p) { p.collected = {4}; }, "0 left the collection"},
        {"no victory counted",
         [](SavedProgress& p) {
             p.levels[4] = {3, 1};
         },
         "3 plays and 1"},
        {"no play counted",
         [](SavedProgress& p) {
             p.levels[4] = {2, 2};
         },
         "2 plays and 2"},
        {"a room too many", [](SavedProgress& p) { p.cabinets = 2; }, "cabinet collections 2"},
    };
    for (const Case& c : cases) {
        Won won(4, true);
        c.breakIt(won.after);
        const std::vector<std::string> broken = CheckVictorySaves(Facts(4), won.before, won.after);
        ASSERT_EQ(broken.size(), 1u) << c.name;
        EXPECT_NE(broken[0].find(c.fragment), std::string::npos) << c.name << ": " << broken[0];
    }
    Won special(14, false);
    // A special level gives no item, so its own index in the collection is one breach.
    special.after.collected.push_back(14);
    LevelFacts facts = Facts(14);
    facts.special = true;
    EXPECT_EQ(CheckVictorySaves(facts, special.before, special.after).size(), 1u);
}

TEST(AutoplayRules, TheCoinsFollowTheStarsAndTheAdTheBonusTheAdAndTheGiftGunIsSelected) {
    struct Case {
        const char* name;
        Shinebox::RewardFacts rewards;
        std::int64_t coins;     // gained
        std::int64_t diamonds;  // gained
        std::int32_t gun;       // selected after
        std::size_t broken;
    };
    // 0 and 1 star pay 100 coins, 2 stars 150 and 3 stars 200, and the ad triples that: 3 x 200 =
    // 600. The bonus of 5 diamonds comes with the ad and is not tripled. The 400 is 200 paid
    // twice.
    const Case cases[] = {
        {"0 stars", {0, true, false, 5, 0}, 100, 0, 0, 0},
        {"1 star", {1, true, false, 5, 0}, 100, 0, 0, 0},
        {"2 stars", {2, true, false, 5, 0}, 150, 0, 0, 0},
        {"3 stars x3 with the bonus", {3, true, true, 5, 0}, 600, 5, 0, 0},
        {"2 stars x3", {2, true, true, 5, 0}, 450, 5, 0, 0},
        {"x3 without a bonus", {1, true, true, 0, 0}, 300, 0, 0, 0},
        {"paid once too often", {3, true, false, 5, 0}, 400, 0, 0, 1},
        {"bonus without the ad", {3, true, false, 5, 0}, 200, 5, 0, 1},
        {"no popup, no coins", {3, false, false, 5, 0}, 0, 0, 0, 0},
        {"the gift gun", {3, false, false, 5, 2}, 0, 0, 2, 0},
        {"the gift gun not selected", {3, false, false, 5, 2}, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shinebox::SavedProgress before;
        // Balances other than zero show that the gain is compared and not the total.
        before.coins = 1000;
        before.diamonds = 7;
        Shinebox::SavedProgress after = before;
        after.coins += c.coins;
        after.diamonds += c.diamonds;
        after.gunSelected = c.gun;
        // The gift gun is unlocked in both gift rows, so the last one breaks the selection rule
        // alone.
        if (c.rewards.giftGun != 0) {
            after.guns.push_back(c.rewards.giftGun);
        }
        EXPECT_EQ(Shinebox::CheckRewardSaves(c.rewards, before, after).size(), c.broken);
    }
    // A gift gun that was not unlocked at all.
    Shinebox::SavedProgress before;
    Shinebox::SavedProgress after;
    // Gun 3 is selected but not owned, which gives one message, not two.
    after.gunSelected = 3;
    EXPECT_EQ(Shinebox::CheckRewardSaves({1, false, false, 0, 3}, before, after).size(), 1u);
}

}  // namespace

TEST(AutoplayRules, ADayPassesEveryFewLevelsWhereTheSeedSays) {
    // A set keeps equal schedules once, so its size is the number of different ones among the 40
    // seeds.
    std::set<std::vector<int>> schedules;
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        std::vector<int> days;
        for (int won = 1; won <= 45; ++won) {
            if (Shinebox::DayPassesAfter(won, seed)) {
                days.push_back(won);
            }
        }
        // With the widest gap of 5, days fall after 5, 10 and so on to 45, which makes 9. The
        // assertion also stops the test before front() is called on an empty list.
        ASSERT_GE(days.size(), 9u) << "seed " << seed;  // enough for the seven daily rewards
        EXPECT_LE(days.front(), 5) << "seed " << seed;
        for (std::size_t i = 1; i < days.size(); ++i) {
            EXPECT_GE(days[i] - days[i - 1], 3) << "seed " << seed;
            EXPECT_LE(days[i] - days[i - 1], 5) << "seed " << seed;
        }
        schedules.insert(days);
    }
    EXPECT_GE(schedules.size(), 5u) << "the seed hardly changes when days pass";
}
