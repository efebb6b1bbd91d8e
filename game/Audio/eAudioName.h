#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Halvek::Audio {

// The game's sound effects, played by name through AudioManager::Shot.
enum class eSoundName : std::int32_t {
    None = 0,
    ButtonClick = 1,
    CollectCoin = 2,
    CollectDiamond = 3,
    Tick = 4,
    Lose = 5,
    Victory = 6,
    SuccessReward = 7,
    CollectionSell = 8,
    CollectionUpgrade = 9,
    LongSpray = 10,
    SprayLayer = 11,
    StarObtained = 12,
    WinStar1 = 13,
    WinStar2 = 14,
    WinStar3 = 15,
    ShopPurchase = 16,
    UIPopup = 17,
    AuctionCrowdCheering = 18,
    AuctionGravelHit = 19,
    AuctionPriceWhoosh = 20,
    AuctionEggCrackling = 21,
    AuctionEggCracklingCrunch = 22,
    AuctionRareRelicFound = 23,
    LightOn = 24,
    GiftOpen = 25,
    Firework = 26,
    NewItemAppear = 27,
};

// The music tracks, played through AudioManager::PlayMusic.
enum class eMusicName : std::int32_t {
    None = 0,
    BGM = 1,
    BGAuction = 2,
};

inline constexpr int kSoundNameCount = 28;
inline constexpr int kMusicNameCount = 3;

// The value's name ("LongSpray"); empty for a number without a name.
std::string_view ToString(eSoundName name);
std::string_view ToString(eMusicName name);
// The value named `text`, if any.
std::optional<eSoundName> ParseSoundName(std::string_view text);
std::optional<eMusicName> ParseMusicName(std::string_view text);

}  // namespace Halvek::Audio
