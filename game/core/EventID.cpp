/*
 * Turns an event into text through a table indexed by the enum's value, so the order of the names
 * must match the values in EventID.
 */
#include "game/core/EventID.h"

#include <array>
#include <string_view>

namespace Halvek {

std::string ToString(EventID id) {
    static constexpr std::array<std::string_view, 33> kNames = {
        "UpdateData",
        "SetMusic",
        "SetSound",
        "SetVibrate",
        "",
        "BannerShowing",
        "UpdateSkin",
        "StartGame",
        "PauseGame",
        "ContinueGame",
        "Victory",
        "Lose",
        "PlayerDead",
        "PlayerRevive",
        "PlayerPause",
        "PlayerContinue",
        "StartTimeCountdown",
        "EndTimeCountdown",
        "CheckLanguage",
        "ChangeCamera",
        "Slomotion",
        "OnLandcrapeChange",
        "OnPortraitChange",
        "ShowToast",
        "UpdateShopSkin",
        "DoneWash",
        "AuctionSell",
        "DoneAuction",
        "Spin",
        "NextLevel",
        "OpenGiftBox",
        "EndOpenGiftBox",
        "OpenCabinet",
    };
    const auto index = static_cast<std::int32_t>(id);
    // An empty slot counts as no name, as does a value outside the table: 5 gives "BannerShowing",
    // while 4 gives "4", 33 gives "33" and -1 gives "-1".
    if (index >= 0 && index < static_cast<std::int32_t>(kNames.size()) && !kNames[index].empty()) {
        return std::string(kNames[index]);
    }
    return std::to_string(index);
}

}  // namespace Halvek
