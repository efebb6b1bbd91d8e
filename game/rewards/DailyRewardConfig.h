#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The daily reward's seven days of gifts, as the editor asset holds them. The enumerations are
// the calendar's own, distinct from the like-named kinds elsewhere (and from the remote record of
// the same name, which nothing here reads).
namespace DuraVediZozave::DailyReward {

enum class Type : std::int32_t { Currency = 0, Item = 1 };
enum class CurrencyType : std::int32_t { Gold = 0, Diamond = 1 };
enum class ItemTypes : std::int32_t { MustImplement = 0, Gun = 1, Knife = 2, Hammer = 3 };

struct DailyRewardItemConfig {
    DailyReward::Type Type = DailyReward::Type::Currency;
    DailyReward::CurrencyType CurrencyType = DailyReward::CurrencyType::Gold;
    DailyReward::ItemTypes ItemTypes = DailyReward::ItemTypes::MustImplement;
    std::int32_t RewardValue = 0;  // an amount
};

// The gifts of one day.
struct DailyRewardInfo {
    std::vector<DailyRewardItemConfig> Configs;

    bool HasSkin() const {
        for (const DailyRewardItemConfig& gift : Configs) {
            if (gift.Type == DailyReward::Type::Item) {
                return true;
            }
        }
        return false;
    }
};

struct DailyRewardConfig {
    std::vector<DailyRewardInfo> Config;  // day 1 first; seven entries
    std::vector<std::string> listCurrencyLabel{"Gold", "Diamond"};
    std::vector<std::string> listItemLabel{"MustImplement"};
};

}  // namespace DuraVediZozave::DailyReward
