/*
 * Converts screen names to text and back by scanning one shared table, so the two directions
 * cannot disagree. Layer names go through a switch and have no parser.
 */
#include "game/Canvas/eUIName.h"

#include <array>
#include <utility>

namespace {

// A new screen needs an entry here and a larger count. A count above the number of entries would
// fill the rest with None and empty text, which would make an empty string parse as None.
constexpr std::array<std::pair<eUIName, std::string_view>, 21> kNames{{
    {eUIName::None, "None"},
    {eUIName::Template, "Template"},
    {eUIName::WinPopup, "WinPopup"},
    {eUIName::GameplayMenu, "GameplayMenu"},
    {eUIName::HomeMenu, "HomeMenu"},
    {eUIName::Setting, "Setting"},
    {eUIName::SpinPopup, "SpinPopup"},
    {eUIName::RewardPopup, "RewardPopup"},
    {eUIName::DailyRewardPopup, "DailyRewardPopup"},
    {eUIName::SkinPopup, "SkinPopup"},
    {eUIName::MoreCoin, "MoreCoin"},
    {eUIName::CollectionPopup, "CollectionPopup"},
    {eUIName::ItemCollectionPopup, "ItemCollectionPopup"},
    {eUIName::BuySlotPopup, "BuySlotPopup"},
    {eUIName::RareRelicPopup, "RareRelicPopup"},
    {eUIName::AuctionPopup, "AuctionPopup"},
    {eUIName::FullSlotPopup, "FullSlotPopup"},
    {eUIName::GiftBoxPopup, "GiftBoxPopup"},
    {eUIName::BreakAdsPopup, "BreakAdsPopup"},
    {eUIName::CollectionPickPopup, "CollectionPickPopup"},
    {eUIName::NewRoomUnlockPopup, "NewRoomUnlockPopup"},
}};

}  // namespace

std::string ToString(eUIName name) {
    for (const auto& [value, text] : kNames) {
        if (value == name) {
            return std::string(text);
        }
    }
    // Value 11, for instance, becomes "11".
    return std::to_string(static_cast<std::int32_t>(name));
}

std::string ToString(eUIType type) {
    switch (type) {
        case eUIType::Menu:
            return "Menu";
        case eUIType::Popup:
            return "Popup";
        case eUIType::AlwaysOnTop:
            return "AlwaysOnTop";
    }
    // Reached just for values outside the enum, such as a cast 5, which gives "5".
    return std::to_string(static_cast<std::int32_t>(type));
}

// The match is exact and case-sensitive: "winpopup" gives nullopt, and so does a number written by
// ToString, such as "11".
std::optional<eUIName> ParseUIName(std::string_view name) {
    for (const auto& [value, text] : kNames) {
        if (text == name) {
            return value;
        }
    }
    return std::nullopt;
}
