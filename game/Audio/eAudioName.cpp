/*
 * Converts sound and music enum values to their names and back, using one table per enum. A
 * value's number is its index in the table, so both directions go through the same two templates
 * and no switch has to be kept in step.
 */
#include "game/Audio/eAudioName.h"

#include <array>

namespace Halvek::Audio {

namespace {

// Order must follow eSoundName exactly: LongSpray is 10, so its name stands at index 10. A new
// value needs its name here and a larger kSoundNameCount.
constexpr std::array<std::string_view, kSoundNameCount> kSoundNames = {
    "None",
    "ButtonClick",
    "CollectCoin",
    "CollectDiamond",
    "Tick",
    "Lose",
    "Victory",
    "SuccessReward",
    "CollectionSell",
    "CollectionUpgrade",
    "LongSpray",
    "SprayLayer",
    "StarObtained",
    "WinStar1",
    "WinStar2",
    "WinStar3",
    "ShopPurchase",
    "UIPopup",
    "AuctionCrowdCheering",
    "AuctionGravelHit",
    "AuctionPriceWhoosh",
    "AuctionEggCrackling",
    "AuctionEggCracklingCrunch",
    "AuctionRareRelicFound",
    "LightOn",
    "GiftOpen",
    "Firework",
    "NewItemAppear",
};

constexpr std::array<std::string_view, kMusicNameCount> kMusicNames = {"None", "BGM", "BGAuction"};

template <class Enum, std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, Enum value) {
    // The cast is signed so that a negative number fails the range check instead of wrapping to a
    // large index.
    const auto index = static_cast<std::int32_t>(value);
    return index >= 0 && static_cast<std::size_t>(index) < N
               ? names[static_cast<std::size_t>(index)]
               : std::string_view{};
}

// Linear, case-sensitive search; the index of the match becomes the enum value, so "Tick" gives 4.
template <class Enum, std::size_t N>
std::optional<Enum> Parse(const std::array<std::string_view, N>& names, std::string_view text) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == text) {
            return static_cast<Enum>(i);
        }
    }
    return std::nullopt;
}

}  // namespace

std::string_view ToString(eSoundName name) {
    return NameOf(kSoundNames, name);
}
std::string_view ToString(eMusicName name) {
    return NameOf(kMusicNames, name);
}
std::optional<eSoundName> ParseSoundName(std::string_view text) {
    return Parse<eSoundName>(kSoundNames, text);
}
std::optional<eMusicName> ParseMusicName(std::string_view text) {
    return Parse<eMusicName>(kMusicNames, text);
}

}  // namespace Halvek::Audio
