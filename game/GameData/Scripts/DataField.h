/*
 * Holds the player's saved state as one plain record: the member initialisers are a new player's
 * values, and JsonFields ties each JSON name to its member. GameData keeps a live instance,
 * changes it through its setters and passes the changed member with its eData key to SaveGameData.
 * The record itself enforces nothing; rules such as level clamping or lists without repeated ids
 * live in GameData's methods. A new field therefore needs its default here, an entry in
 * JsonFields, and an eData key of the same name.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Serialization/Json.h"
#include "game/GameData/Scripts/ItemColorData.h"
#include "game/GameData/Scripts/LevelPlayInfoData.h"
#include "game/GameData/Scripts/SkinAdsProgress.h"
#include "game/config/GameConfig.h"
#include "game/core/Color.h"
#include "game/core/Dict.h"

namespace Halvek::SaveData {

// Every persisted player value, with the value a new player starts with. Each field is saved in
// its own file under the eData key of the same name; the JSON member names equal the key names.
struct DataField {
    bool FirstOpen = false;
    bool FirstPlay = false;
    bool Rated = false;
    bool GDPR = true;
    bool GDPRShowed = false;
    bool MuteAll = false;
    bool Music = true;
    bool SoundFX = true;
    bool Vibrate = true;
    float MasterVolume = 1.0f;   // 0 to 1
    float MusicVolume = 1.0f;    // 0 to 1
    float SoundFXVolume = 1.0f;  // 0 to 1
    std::int32_t Coin = 0;
    std::int32_t Diamond = 0;
    std::int32_t VictoryCount = 0;
    std::int32_t LoseCount = 0;
    std::int32_t CurrentLevel = 0;  // zero-based; the player sees index + 1
    // Raised by GameData::SetCurrentLevel and not lowered there, so replaying an earlier level
    // leaves it alone. It is separate from ListLevelUnlockID: raising this number adds no id to
    // that list, and UnlockLevel does not touch this number.
    std::int32_t LevelUnlocked = 0;
    // The braces make a list with one element, id 0, not an empty list; the first level is thus
    // unlocked from the start.
    std::vector<std::int32_t> ListLevelUnlockID{0};
    // Starts empty and fills on demand: GameData::GetLevelPlayInfoData adds a zeroed record the
    // first time a level is asked for.
    Helper::Dict<std::int32_t, LevelPlayInfoData> DictLevelPlayInfoData;
    // Decides how SetCurrentLevel treats an index past the last level: while false the index is
    // stored as given and this turns true; once true, the index is clamped.
    bool ReachFullLevel = false;
    std::int32_t SkinSelectedID = 0;
    std::int32_t TrySkinSelectedID = -1;
    std::int32_t LastSkinSelectedID = 0;
    // Id 0 is both selected and unlocked by default, here and for the gun, knife and hammer below.
    // Changing one default without the other would start a new player with a selection that is not
    // unlocked.
    std::vector<std::int32_t> ListSkinUnlockedID{0};
    std::vector<SkinAdsProgress> ListSkinAdsID;
    std::int32_t GunSelectedID = 0;
    std::vector<std::int32_t> ListGunUnlockedID{0};
    std::int32_t KnifeSelectedID = 0;
    std::vector<std::int32_t> ListKnifeUnlockedID{0};
    std::int32_t HammerSelectedID = 0;
    std::vector<std::int32_t> ListHammerUnlockedID{0};
    // One tick is practically the start of year 1, so a new player's last login lies long before
    // any real date.
    std::int64_t DayLogin = 1;  // date-time ticks (100 ns since 0001-01-01)
    std::int32_t DayDailyReward = 0;
    std::int32_t FirstDay = 0;
    std::int32_t IndexOfDayDaily = 0;
    std::int32_t DayClamReward = 0;
    float StartAngleSpin = 0.0f;  // degrees
    bool CanSpin = true;
    std::int64_t TimeSpin = 1;        // date-time ticks
    // Means little without TimeSpin, the moment at which this many seconds were left;
    // GameData::SetSpinCountdown writes the two together.
    float CountDownTimeSpin = -1.0f;  // seconds; -1 when no countdown runs
    std::vector<std::int32_t> ListIdSkinSpin;
    std::int32_t ProgressSpinRewardCurrentCount = 0;
    std::int32_t ProgressSkinVictoryCurrentCount = 0;
    std::vector<std::int32_t> ListIdSkinVictoryProgressDisplayed;
    std::int32_t CurrentLanguage = 0;
    std::vector<Color> itemColors;
    std::vector<std::int32_t> ListItemCollectedID;
    // Starts at 1 and grows when GameData::AdvanceLevel opens the second room, which then copies
    // the new count into CurrentTheme: both go from 1 to 2.
    std::int32_t CabinetCollectionCount = 1;
    // One entry per cabinet, its value being the slot count. The braces give a single cabinet with
    // the default count, not that many cabinets.
    std::vector<std::int32_t> ListCabinetItemCount{GameConfig::DefaultCabinetItemCount};
    std::vector<ItemColorData> ListItemColor;
    bool ShowDecorTut = false;
    std::int32_t CurrentTheme = 1;
    // The lucky wheel's progress bonus earned and not yet collected (an ItemResourceType; 0: none).
    std::int32_t SpinRewardProgressType = 0;

    static constexpr auto JsonFields() {
        using Engine::Json::Field;
        using D = DataField;
        // Pairs are matched by hand, so a name set against the wrong member of the same type would
        // still compile.
        return Engine::Json::Fields(
            Field("FirstOpen", &D::FirstOpen), Field("FirstPlay", &D::FirstPlay),
            Field("Rated", &D::Rated), Field("GDPR", &D::GDPR), Field("GDPRShowed", &D::GDPRShowed),
            Field("MuteAll", &D::MuteAll), Field("Music", &D::Music), Field("SoundFX", &D::SoundFX),
            Field("Vibrate", &D::Vibrate), Field("MasterVolume", &D::MasterVolume),
            Field("MusicVolume", &D::MusicVolume), Field("SoundFXVolume", &D::SoundFXVolume),
            Field("Coin", &D::Coin), Field("Diamond", &D::Diamond),
            Field("VictoryCount", &D::VictoryCount), Field("LoseCount", &D::LoseCount),
            Field("CurrentLevel", &D::CurrentLevel), Field("LevelUnlocked", &D::LevelUnlocked),
            Field("ListLevelUnlockID", &D::ListLevelUnlockID),
            Field("DictLevelPlayInfoData", &D::DictLevelPlayInfoData),
            Field("ReachFullLevel", &D::ReachFullLevel),
            Field("SkinSelectedID", &D::SkinSelectedID),
            Field("TrySkinSelectedID", &D::TrySkinSelectedID),
            Field("LastSkinSelectedID", &D::LastSkinSelectedID),
            Field("ListSkinUnlockedID", &D::ListSkinUnlockedID),
            Field("ListSkinAdsID", &D::ListSkinAdsID), Field("GunSelectedID", &D::GunSelectedID),
            Field("ListGunUnlockedID", &D::ListGunUnlockedID),
            Field("KnifeSelectedID", &D::KnifeSelectedID),
            Field("ListKnifeUnlockedID", &D::ListKnifeUnlockedID),
            Field("HammerSelectedID", &D::HammerSelectedID),
            Field("ListHammerUnlockedID", &D::ListHammerUnlockedID),
            Field("DayLogin", &D::DayLogin), Field("DayDailyReward", &D::DayDailyReward),
            Field("FirstDay", &D::FirstDay), Field("IndexOfDayDaily", &D::IndexOfDayDaily),
            Field("DayClamReward", &D::DayClamReward), Field("StartAngleSpin", &D::StartAngleSpin),
            Field("CanSpin", &D::CanSpin), Field("TimeSpin", &D::TimeSpin),
            Field("CountDownTimeSpin", &D::CountDownTimeSpin),
            Field("ListIdSkinSpin", &D::ListIdSkinSpin),
            Field("ProgressSpinRewardCurrentCount", &D::ProgressSpinRewardCurrentCount),
            Field("ProgressSkinVictoryCurrentCount", &D::ProgressSkinVictoryCurrentCount),
            Field("ListIdSkinVictoryProgressDisplayed", &D::ListIdSkinVictoryProgressDisplayed),
            Field("CurrentLanguage", &D::CurrentLanguage), Field("itemColors", &D::itemColors),
            Field("ListItemCollectedID", &D::ListItemCollectedID),
            Field("CabinetCollectionCount", &D::CabinetCollectionCount),
            Field("ListCabinetItemCount", &D::ListCabinetItemCount),
            Field("ListItemColor", &D::ListItemColor), Field("ShowDecorTut", &D::ShowDecorTut),
            Field("CurrentTheme", &D::CurrentTheme),
            Field("SpinRewardProgressType", &D::SpinRewardProgressType));
    }
    // Compares every member in declaration order, so each member's type needs its own equality,
    // and list order counts: ids 0, 2 differ from 2, 0.
    friend bool operator==(const DataField&, const DataField&) = default;
};

}  // namespace Halvek::SaveData
