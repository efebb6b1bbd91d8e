#pragma once

#include <cstdint>
#include <string>

namespace Halvek {

// The events of the hub (EventDispatcher). Value 4 is not used.
enum class EventID : std::int32_t {
    UpdateData = 0,
    SetMusic = 1,
    SetSound = 2,
    SetVibrate = 3,
    BannerShowing = 5,
    UpdateSkin = 6,
    StartGame = 7,
    PauseGame = 8,
    ContinueGame = 9,
    Victory = 10,
    Lose = 11,
    PlayerDead = 12,
    PlayerRevive = 13,
    PlayerPause = 14,
    PlayerContinue = 15,
    StartTimeCountdown = 16,
    EndTimeCountdown = 17,
    CheckLanguage = 18,
    ChangeCamera = 19,
    Slomotion = 20,
    OnLandcrapeChange = 21,
    OnPortraitChange = 22,
    ShowToast = 23,
    UpdateShopSkin = 24,
    DoneWash = 25,
    AuctionSell = 26,
    DoneAuction = 27,
    Spin = 28,
    NextLevel = 29,
    OpenGiftBox = 30,
    EndOpenGiftBox = 31,
    OpenCabinet = 32,
};

// The value's name ("BannerShowing"); the number as text for a value without a name.
std::string ToString(EventID id);

}  // namespace Halvek
