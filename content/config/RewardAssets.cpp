/*
 * Holds the reward tables of the lucky wheel and the daily calendar. Each table is built on the
 * first call of its function, kept in a static and shared read-only by all callers. Small helpers
 * fill in the fields that are the same for a kind of reward, so that the tables show little more
 * than kinds, amounts and rates.
 */
#include "content/config/RewardAssets.h"

namespace Content {

using namespace DuraVediZozave::Spin;
namespace Kit = DuraVediZozave::Spin;

namespace {

// Configs is a list, but a wheel piece made here holds exactly one prize.
SpinInfo Piece(Type type, CurrencyType currency, ItemTypes item, int value, float rate) {
    SpinInfo info;
    info.Configs.push_back(SpinItemConfig{type, currency, item, value});
    info.Rate = rate;
    return info;
}

SpinInfo Gold(int amount, float rate) {
    return Piece(Type::Currency, Kit::CurrencyType::Gold, ItemTypes::None, amount, rate);
}

}  // namespace

std::shared_ptr<const SpinConfigResources> LuckySpinConfig() {
    static const std::shared_ptr<const SpinConfigResources> asset = [] {
        auto made = std::make_shared<SpinConfigResources>();
        // 14400, which is four hours in seconds.
        made->TimeResetSpin = 4 * 3600;
        made->CoinRewardFullSkin = 500;
        // An item piece pays CoinRewardFullSkin when its kind is all owned.
        const int full = made->CoinRewardFullSkin;
        // The gun, knife and hammer carry 500 through full, so their value follows
        // CoinRewardFullSkin. The skin piece carries 1. The wheel's face is painted for eight
        // pieces, so keep eight entries.
        made->Config = {
            Gold(100, 22),
            Piece(Type::Currency, Kit::CurrencyType::Diamond, ItemTypes::None, 5, 8),
            Gold(250, 16),
            Piece(Type::Item, Kit::CurrencyType::None, ItemTypes::Gun, full, 5),
            Gold(150, 20),
            Piece(Type::Item, Kit::CurrencyType::None, ItemTypes::Knife, full, 9),
            Piece(Type::Item, Kit::CurrencyType::None, ItemTypes::Skin, 1, 6),
            Piece(Type::Item, Kit::CurrencyType::None, ItemTypes::Hammer, full, 9),
        };
        return made;
    }();
    return asset;
}

std::shared_ptr<const DuraVediZozave::DailyReward::DailyRewardConfig> DailyRewardCalendar() {
    namespace Daily = DuraVediZozave::DailyReward;
    // Daily:: is written out because the wheel's namespace, already open here, has its own Type,
    // CurrencyType and ItemTypes.
    static const std::shared_ptr<const Daily::DailyRewardConfig> asset = [] {
        const auto gold = [](int amount) {
            return Daily::DailyRewardItemConfig{Daily::Type::Currency, Daily::CurrencyType::Gold,
                                                Daily::ItemTypes::MustImplement, amount};
        };
        const auto diamonds = [](int amount) {
            return Daily::DailyRewardItemConfig{Daily::Type::Currency, Daily::CurrencyType::Diamond,
                                                Daily::ItemTypes::MustImplement, amount};
        };
        // Gold is only a filler for the currency field here; Type::Item marks the entry as an
        // item.
        const auto item = [](Daily::ItemTypes kind) {
            return Daily::DailyRewardItemConfig{Daily::Type::Item, Daily::CurrencyType::Gold, kind,
                                                1};
        };
        auto made = std::make_shared<Daily::DailyRewardConfig>();
        // One entry per day, each with a list of rewards: the sixth grants both 500 gold and 10
        // diamonds.
        made->Config = {
            {{gold(100)}},
            {{gold(200)}},
            {{diamonds(5)}},
            {{gold(300)}},
            {{item(Daily::ItemTypes::Knife)}},
            {{gold(500), diamonds(10)}},
            {{item(Daily::ItemTypes::Gun)}},
        };
        return made;
    }();
    return asset;
}

}  // namespace Content
