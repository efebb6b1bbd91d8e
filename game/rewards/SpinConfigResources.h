#pragma once

#include <cstdint>
#include <vector>

// The lucky wheel's content, as the editor asset holds it. The enumerations are the wheel's own,
// distinct from the like-named kinds of the catalogues.
namespace DuraVediZozave::Spin {

enum class Type : std::int32_t { Currency = 0, Item = 1 };
enum class CurrencyType : std::int32_t { None = 0, Gold = 1, Diamond = 2 };
enum class ItemTypes : std::int32_t { None = 0, Skin = 1, Gun = 2, Knife = 3, Hammer = 4 };

// One prize. RewardValue is an amount, or a skin id for a Skin item.
struct SpinItemConfig {
    Spin::Type Type = Spin::Type::Currency;
    Spin::CurrencyType CurrencyType = Spin::CurrencyType::None;
    Spin::ItemTypes ItemTypes = Spin::ItemTypes::None;
    std::int32_t RewardValue = 0;
};

// One piece of the wheel: its prize (only the first entry is used) and its weight.
struct SpinInfo {
    std::vector<SpinItemConfig> Configs;
    float Rate = 100.0f;

    bool HasSkin() const {
        for (const SpinItemConfig& config : Configs) {
            if (config.Type == Spin::Type::Item) {
                return true;
            }
        }
        return false;
    }
    // The prize the piece shows and pays (a Currency None entry when the list is empty).
    SpinItemConfig First() const { return Configs.empty() ? SpinItemConfig{} : Configs.front(); }
};

struct SpinConfigResources {
    std::int32_t TimeResetSpin = 3600;      // seconds between free spins
    std::int32_t CoinRewardFullSkin = 500;  // shown on an item piece whose kind is all owned
    std::vector<SpinInfo> Config;           // the pieces, in wheel order
};

}  // namespace DuraVediZozave::Spin
