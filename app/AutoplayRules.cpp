/*
 * Works out what a won level should leave in the saves and reports where the saves differ. FactsOf
 * takes from a level's config record what decides its outcome, and ReadProgress turns the save
 * files into a snapshot. The two Check functions compare a snapshot from before the level with one
 * from after it and return a message for each difference, so an empty list means the rules held.
 * Nothing here keeps state between calls or writes to the saves.
 */
#include "app/AutoplayRules.h"

#include <algorithm>

#include <fmt/core.h>
#include <fmt/ranges.h>

#include "app/PopupChoice.h"
#include "game/config/GameConfig.h"
#include "game/config/ItemCollectionInfo.h"
#include "game/rewards/VictoryPopup.h"

namespace Shinebox {
namespace {

// The level index whose winning opens the second room's cabinet collection.
constexpr std::int32_t kSecondRoomLevel = 21;

bool Contains(const std::vector<std::int32_t>& list, std::int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

LevelKind KindOf(const ItemCollectionInfo& record) {
    // The order of the tests settles records with several traits: a rock that is also a special
    // level returns Rock here and does not reach the later tests.
    if (record.rockType != RockType::None) {
        return LevelKind::Rock;
    }
    if (record.skinGiftBoxID != 0) {
        return LevelKind::Gift;
    }
    if (record.isFoamLevel) {
        return LevelKind::Foam;
    }
    if (record.isSpecialLevel) {
        return LevelKind::Special;
    }
    return LevelKind::Normal;
}

const char* ToString(LevelKind kind) {
    switch (kind) {
        case LevelKind::Normal:
            return "normal";
        case LevelKind::Foam:
            return "foam";
        case LevelKind::Rock:
            return "rock";
        case LevelKind::Gift:
            return "gift";
        case LevelKind::Special:
            return "special";
    }
    // Reached for a value outside the enum. The switch has no default, so a compiler can warn when
    // a new kind lacks its case.
    return "?";
}

// The first day falls on a win between 1 and the period. If the shifted bits leave remainders 1
// and 2, every is 4 and first is 3, so days pass after wins 3, 7 and 11.
bool DayPassesAfter(int levelsWon, std::uint32_t seed) {
    const std::uint32_t bits = SeedBits(seed);
    const int every = 3 + static_cast<int>((bits >> 7) % 3u);
    const int first = 1 + static_cast<int>((bits >> 9) % static_cast<std::uint32_t>(every));
    // The lower bound is needed because a negative difference can divide evenly too: with first
    // and every both 4, zero wins would give -4 % 4 == 0.
    return levelsWon >= first && (levelsWon - first) % every == 0;
}

SavedProgress ReadProgress(const SaveFiles& saves) {
    SavedProgress progress;
    progress.currentLevel = static_cast<std::int32_t>(saves.Int("CurrentLevel"));
    progress.collected = saves.IntList("ListItemCollectedID");
    progress.cabinets = static_cast<std::int32_t>(saves.Int("CabinetCollectionCount"));
    progress.theme = static_cast<std::int32_t>(saves.Int("CurrentTheme"));
    progress.guns = saves.IntList("ListGunUnlockedID");
    // A key the game has not written yet holds its fresh value.
    const auto intOr = [&](std::string_view key, std::int64_t fresh) {
        return saves.Exists(key) ? saves.Int(key) : fresh;
    };
    progress.gunSelected = static_cast<std::int32_t>(intOr("GunSelectedID", 0));
    // An unwritten list counts as holding id 0, the id the selections fall back to as well, so on
    // a fresh save the selected knife and hammer are in their lists.
    const auto listOr = [&](std::string_view key) {
        return saves.Exists(key) ? saves.IntList(key) : std::vector<std::int32_t>{0};
    };
    progress.knives = listOr("ListKnifeUnlockedID");
    progress.knifeSelected = static_cast<std::int32_t>(intOr("KnifeSelectedID", 0));
    progress.hammers = listOr("ListHammerUnlockedID");
    progress.hammerSelected = static_cast<std::int32_t>(intOr("HammerSelectedID", 0));
    progress.coins = intOr("Coin", 0);
    progress.diamonds = intOr("Diamond", 0);
    progress.levels = saves.LevelStats();
    return progress;
}

LevelFacts FactsOf(const ItemCollectionInfo& record, std::int32_t index,
                   std::size_t remoteSkinCount) {
    // auctioned keeps its default of false, since the record cannot tell what the bot did with a
    // relic. The caller has to set it before CheckVictorySaves reads it.
    LevelFacts facts;
    facts.index = index;
    facts.rock = record.rockType != RockType::None;
    facts.special = record.isSpecialLevel;
    facts.decor = record.decorItem;
    facts.giftSkin = record.skinGiftBoxID;
    facts.remoteSkinCount = remoteSkinCount;
    return facts;
}

std::vector<std::string> CheckVictorySaves(const LevelFacts& level, const SavedProgress& before,
                                           const SavedProgress& after) {
    std::vector<std::string> broken;
    // Past the last level the set-up plays the last one again (and saves its index).
    const std::int32_t start = std::min(before.currentLevel, GameConfig::TotalLevel);
    // Past the last level the expected index stands still: a saved TotalLevel + 1 is cut to
    // TotalLevel, and next is TotalLevel + 1 again.
    const std::int32_t next = start + 1;
    if (start != level.index) {
        broken.push_back(fmt::format("the saved level index was {} when level index {} started",
                                     before.currentLevel, level.index));
    }
    if (after.currentLevel != next) {
        broken.push_back(
            fmt::format("the saved level index is {}, not {}", after.currentLevel, next));
    }
    const bool newRoom = next == kSecondRoomLevel;
    // Winning level index 20 makes next 21, so 1 cabinet collection becomes 2 and the theme
    // becomes 2 as well. After other levels both must be unchanged.
    const std::int32_t cabinets = before.cabinets + (newRoom ? 1 : 0);
    const std::int32_t theme = newRoom ? cabinets : before.theme;
    if (after.cabinets != cabinets || after.theme != theme) {
        broken.push_back(fmt::format("cabinet collections {} and theme {}, not {} and {}",
                                     after.cabinets, after.theme, cabinets, theme));
    }
    bool collects = false;
    // The gift rule comes first, so a gift that is also special or decor follows it. It looks at
    // the guns owned before the level, because the gift itself can add its gun to the later list.
    // With 5 remote skins the item is expected if the gift gun is among 5 owned guns, but not if 4
    // are owned.
    if (level.giftSkin != 0) {
        collects =
            Contains(before.guns, level.giftSkin) && before.guns.size() >= level.remoteSkinCount;
    } else {
        // A relic is collected when kept, which is the bot's choice; other levels by their kind.
        collects = level.rock ? !level.auctioned : (!level.special && !level.decor);
    }
    const bool wasCollected = Contains(before.collected, level.index);
    const bool isCollected = Contains(after.collected, level.index);
    if (collects && !isCollected) {
        broken.push_back(fmt::format("level index {} is not in the collection {}", level.index,
                                     after.collected));
    }
    // An index already collected in an earlier win is accepted, so replaying a level that collects
    // nothing this time breaks no rule.
    if (!collects && isCollected && !wasCollected) {
        broken.push_back(fmt::format("level index {} was added to the collection {}", level.index,
                                     after.collected));
    }
    for (std::int32_t id : before.collected) {
        if (!Contains(after.collected, id)) {
            broken.push_back(fmt::format("level index {} left the collection", id));
        }
    }
    // A level without an entry counts from default stats, so its first play needs no special case.
    const auto statsOf = [&](const SavedProgress& progress) {
        const auto it = progress.levels.find(level.index);
        return it == progress.levels.end() ? SavedLevelStats{} : it->second;
    };
    const SavedLevelStats was = statsOf(before);
    const SavedLevelStats is = statsOf(after);
    // A relic's victory goes straight to its popup, before the victory is counted.
    const std::int32_t victories = was.victoryCount + (level.rock ? 0 : 1);
    // From 2 plays and 1 victory, a rock must come to 3 and 1, another level to 3 and 2.
    if (is.playCount != was.playCount + 1 || is.victoryCount != victories) {
        broken.push_back(
            fmt::format("level index {} counts {} plays and {} victories, not {} and {}",
                        level.index, is.playCount, is.victoryCount, was.playCount + 1, victories));
    }
    return broken;
}

std::vector<std::string> CheckRewardSaves(const RewardFacts& rewards, const SavedProgress& before,
                                          const SavedProgress& after) {
    std::vector<std::string> broken;
    const int byStars = VictoryPopup::CoinsForStars(rewards.stars);
    // The change must match exactly, so coins earned or spent on anything else between the
    // snapshots are reported too. A 150 coin result pays 450 when tripled, and 0 when the popup
    // did not pay, whatever tripled says.
    const std::int64_t coins = rewards.victoryPaid ? byStars * (rewards.tripled ? 3 : 1) : 0;
    if (after.coins - before.coins != coins) {
        broken.push_back(fmt::format("the coins went from {} to {}, not up by {}", before.coins,
                                     after.coins, coins));
    }
    // A negative remote bonus is raised to 0, so it is not expected to take diamonds away.
    const std::int64_t diamonds =
        rewards.victoryPaid && rewards.tripled ? std::max(rewards.bonusDiamonds, 0) : 0;
    if (after.diamonds - before.diamonds != diamonds) {
        broken.push_back(fmt::format("the diamonds went from {} to {}, not up by {}",
                                     before.diamonds, after.diamonds, diamonds));
    }
    // Without a gift gun neither the gun list nor the selection is looked at.
    if (rewards.giftGun != 0) {
        if (!Contains(after.guns, rewards.giftGun)) {
            broken.push_back(
                fmt::format("the gift gun {} is not unlocked ({})", rewards.giftGun, after.guns));
        }
        if (after.gunSelected != rewards.giftGun) {
            broken.push_back(fmt::format("the gun selected is {}, not the gift gun {}",
                                         after.gunSelected, rewards.giftGun));
        }
    }
    return broken;
}

}  // namespace Shinebox
