#pragma once

#include <cstdint>
#include <string_view>

namespace Halvek::SaveData {

// The save keys, one file per key. The value's name (not its number) names the file; values 4
// and 7 are not used and None is never stored.
enum class eData : std::int32_t {
    None = 0,
    FirstOpen = 1,
    FirstPlay = 2,
    Rated = 3,
    GDPR = 5,
    GDPRShowed = 6,
    MuteAll = 8,
    Music = 9,
    SoundFX = 10,
    Vibrate = 11,
    MasterVolume = 12,
    MusicVolume = 13,
    SoundFXVolume = 14,
    Coin = 15,
    Diamond = 16,
    VictoryCount = 17,
    LoseCount = 18,
    CurrentLevel = 19,
    LevelUnlocked = 20,
    ListLevelUnlockID = 21,
    DictLevelPlayInfoData = 22,
    ReachFullLevel = 23,
    SkinSelectedID = 24,
    TrySkinSelectedID = 25,
    LastSkinSelectedID = 26,
    ListSkinUnlockedID = 27,
    ListSkinAdsID = 28,
    GunSelectedID = 29,
    ListGunUnlockedID = 30,
    KnifeSelectedID = 31,
    ListKnifeUnlockedID = 32,
    HammerSelectedID = 33,
    ListHammerUnlockedID = 34,
    DayLogin = 35,
    DayDailyReward = 36,
    FirstDay = 37,
    IndexOfDayDaily = 38,
    DayClamReward = 39,
    StartAngleSpin = 40,
    CanSpin = 41,
    TimeSpin = 42,
    CountDownTimeSpin = 43,
    ListIdSkinSpin = 44,
    ProgressSpinRewardCurrentCount = 45,
    ProgressSkinVictoryCurrentCount = 46,
    ListIdSkinVictoryProgressDisplayed = 47,
    CurrentLanguage = 48,
    itemColors = 49,
    ListItemCollectedID = 50,
    CabinetCollectionCount = 51,
    ListCabinetItemCount = 52,
    ListItemColor = 53,
    ShowDecorTut = 54,
    CurrentTheme = 55,
    SpinRewardProgressType = 56,
};

// The key's name ("Coin"); empty for a value without a name.
std::string_view ToString(eData key);

}  // namespace Halvek::SaveData
