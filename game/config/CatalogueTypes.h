#pragma once

#include <cstdint>

// Kinds the catalogues and rewards share.

// The shell a level's item is encased in; anything but None is smashed with the hammer first.
enum class RockType : std::int32_t { None = 0, Square = 1, Vertical = 2, Horizontal = 3 };

// Kinds of reward (icons of the fly-to-counter effects).
enum class ItemResourceType : std::int32_t {
    None = 0,
    Coin = 1,
    Diamond = 2,
    Skin = 3,
    Gun = 4,
    Knife = 5,
    Hammer = 6,
};

// How a skin is unlocked.
enum class SkinPlayerType : std::int32_t { Ads = 0, Coin = 1 };

// The tool a skin dresses.
enum class SkinShopType : std::int32_t { Gun = 0, Knife = 1, Hammer = 2 };

enum class CurrencyType : std::int32_t { None = 0, Coin = 1, Diamond = 2 };

// How a reward was obtained.
enum class TypeGet : std::int32_t { None = 0, Free = 1, Coin = 2, Diamond = 3, Ads = 4, Spin = 5 };
