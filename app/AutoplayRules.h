#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/SaveFiles.h"

struct ItemCollectionInfo;

namespace Shinebox {

// How a level plays, as the bot reports it. A record that is several at once is named by what
// shapes its course most: a rock first (hammer, relic), then a gift, foam, special.
enum class LevelKind { Normal, Foam, Rock, Gift, Special };
LevelKind KindOf(const ItemCollectionInfo& record);
const char* ToString(LevelKind kind);

// Whether the bot lets a day of the game's clock pass after its `levelsWon`-th won level, so the
// daily reward and the free spin come round: a day every 3 to 5 levels (the seed picks how often
// and where the first falls).
bool DayPassesAfter(int levelsWon, std::uint32_t seed);

// What a won level changes in the saves, read from the save files.
struct SavedProgress {
    std::int32_t currentLevel = 0;
    std::vector<std::int32_t> collected;   // ListItemCollectedID
    std::int32_t cabinets = 1;             // CabinetCollectionCount
    std::int32_t theme = 1;                // CurrentTheme
    std::vector<std::int32_t> guns{0};     // ListGunUnlockedID
    std::int32_t gunSelected = 0;          // GunSelectedID
    std::vector<std::int32_t> knives{0};   // ListKnifeUnlockedID
    std::int32_t knifeSelected = 0;        // KnifeSelectedID
    std::vector<std::int32_t> hammers{0};  // ListHammerUnlockedID
    std::int32_t hammerSelected = 0;       // HammerSelectedID
    std::int64_t coins = 0;                // Coin
    std::int64_t diamonds = 0;             // Diamond
    std::map<std::int32_t, SavedLevelStats> levels;
};
SavedProgress ReadProgress(const SaveFiles& saves);

// The facts of a level that decide what its victory saves.
struct LevelFacts {
    std::int32_t index = 0;  // the level index played (CurrentLevel at its set-up)
    bool rock = false;
    bool special = false;
    bool decor = false;
    bool auctioned = false;     // a relic the bot sent to the auction (never collected)
    std::int32_t giftSkin = 0;  // skinGiftBoxID
    // Gun skins the remote skin list holds (a gift whose gun is owned while all are owned gives
    // the item instead).
    std::size_t remoteSkinCount = 0;
};
LevelFacts FactsOf(const ItemCollectionInfo& record, std::int32_t index,
                   std::size_t remoteSkinCount);

// The rules a victory's saves follow: the level index one further; at 21 a second room (one
// more cabinet collection, the theme the new count); the item collected when the level is an
// ordinary one, a kept relic, or a gift whose gun is owned while all guns are owned, and not
// otherwise; the level's play count one further, and its victory count too except for a relic
// (the level flow opens the relic's popup before it counts the victory). `before` is read at the
// level's start, `after` once the flow has advanced the level. One message per rule broken.
std::vector<std::string> CheckVictorySaves(const LevelFacts& level, const SavedProgress& before,
                                           const SavedProgress& after);

// What the bot chose in a won level's popups, which decides what they pay.
struct RewardFacts {
    int stars = 0;             // fixed by the level flow at the victory
    bool victoryPaid = false;  // the victory popup paid (no thanks or x3)
    bool tripled = false;      // ... through its rewarded ad
    int bonusDiamonds = 0;     // the remote BonusDiamondRewardAds
    std::int32_t giftGun = 0;  // the gun the gift box granted, 0 for none
};
// The rules a won level's rewards follow: the coins by stars (100, 150, 200; three times that
// through the ad) when the victory popup paid and none otherwise; the diamond bonus (when above
// 0) exactly when the coins were tripled; the gift gun unlocked and selected. `before` is read at
// the level's start, `after` once the next level plays. One message per rule broken.
std::vector<std::string> CheckRewardSaves(const RewardFacts& rewards, const SavedProgress& before,
                                          const SavedProgress& after);

}  // namespace Shinebox
