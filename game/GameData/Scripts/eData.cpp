/*
 * Turns a save key into its name by using the key's number as an index into a fixed table.
 */
#include "game/GameData/Scripts/eData.h"

#include <array>

namespace Halvek::SaveData {

std::string_view ToString(eData key) {
    // An entry's position must equal its enum number, so the empty entries hold the places of
    // unused values: without the one at 4, GDPR (5) would read "GDPRShowed". Spelling matters as
    // well, because file names are built from this text: after a change the old file is no longer
    // found, and loading writes the default under the new name.
    static constexpr std::array<std::string_view, 57> kNames = {
        "None",
        "FirstOpen",
        "FirstPlay",
        "Rated",
        "",
        "GDPR",
        "GDPRShowed",
        "",
        "MuteAll",
        "Music",
        "SoundFX",
        "Vibrate",
        "MasterVolume",
        "MusicVolume",
        "SoundFXVolume",
        "Coin",
        "Diamond",
        "VictoryCount",
        "LoseCount",
        "CurrentLevel",
        "LevelUnlocked",
        "ListLevelUnlockID",
        "DictLevelPlayInfoData",
        "ReachFullLevel",
        "SkinSelectedID",
        "TrySkinSelectedID",
        "LastSkinSelectedID",
        "ListSkinUnlockedID",
        "ListSkinAdsID",
        "GunSelectedID",
        "ListGunUnlockedID",
        "KnifeSelectedID",
        "ListKnifeUnlockedID",
        "HammerSelectedID",
        "ListHammerUnlockedID",
        "DayLogin",
        "DayDailyReward",
        "FirstDay",
        "IndexOfDayDaily",
        "DayClamReward",
        "StartAngleSpin",
        "CanSpin",
        "TimeSpin",
        "CountDownTimeSpin",
        "ListIdSkinSpin",
        "ProgressSpinRewardCurrentCount",
        "ProgressSkinVictoryCurrentCount",
        "ListIdSkinVictoryProgressDisplayed",
        "CurrentLanguage",
        "itemColors",
        "ListItemCollectedID",
        "CabinetCollectionCount",
        "ListCabinetItemCount",
        "ListItemColor",
        "ShowDecorTut",
        "CurrentTheme",
        "SpinRewardProgressType",
    };
    const auto index = static_cast<std::int32_t>(key);
    // The sign is tested before the cast to an unsigned index, where -1 would become a huge
    // number. 56 is the last value with an entry; 57 gives an empty view.
    if (index < 0 || index >= static_cast<std::int32_t>(kNames.size())) {
        return {};
    }
    return kNames[static_cast<std::size_t>(index)];
}

}  // namespace Halvek::SaveData
