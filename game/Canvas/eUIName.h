#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Every screen and popup of the game, shown by name through the CanvasManager. Value 11 is not
// used.
enum class eUIName : std::int32_t {
    None = 0,
    Template = 1,
    WinPopup = 2,
    GameplayMenu = 3,
    HomeMenu = 4,
    Setting = 5,
    SpinPopup = 6,
    RewardPopup = 7,
    DailyRewardPopup = 8,
    SkinPopup = 9,
    MoreCoin = 10,
    CollectionPopup = 12,
    ItemCollectionPopup = 13,
    BuySlotPopup = 14,
    RareRelicPopup = 15,
    AuctionPopup = 16,
    FullSlotPopup = 17,
    GiftBoxPopup = 18,
    BreakAdsPopup = 19,
    CollectionPickPopup = 20,
    NewRoomUnlockPopup = 21,
};

// The layer a screen lives in; later layers draw over earlier ones.
enum class eUIType : std::int32_t {
    Menu = 0,
    Popup = 1,
    AlwaysOnTop = 2,
};

// The value's name ("WinPopup"); the number as text for a value without a name.
std::string ToString(eUIName name);
std::string ToString(eUIType type);
// The value called `name`, if there is one.
std::optional<eUIName> ParseUIName(std::string_view name);
