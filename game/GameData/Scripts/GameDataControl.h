#pragma once

#include <array>
#include <type_traits>

#include "game/GameData/Scripts/DataField.h"
#include "game/GameData/Scripts/eData.h"

namespace Halvek::SaveData {

// The key-by-key list of the save data: every stored key with its DataField field, in ascending
// key order (the order of loading and of full saves).
class GameDataControl {
public:
    // Loads every key into `data`, in key order.
    static void LoadAllData(DataField& data);
    // Saves every key of `data`, in key order.
    static void SaveAllData(const DataField& data);

    // Calls visit(key, field) for every stored key in ascending order; `field` is a reference to
    // the member of `data` (const when `data` is).
    template <class Data, class Visit>
    requires std::is_same_v<std::remove_const_t<Data>, DataField>
    static void ForEachKey(Data& d, Visit&& visit) {
        using enum eData;
        visit(FirstOpen, d.FirstOpen);
        visit(FirstPlay, d.FirstPlay);
        visit(Rated, d.Rated);
        visit(GDPR, d.GDPR);
        visit(GDPRShowed, d.GDPRShowed);
        visit(MuteAll, d.MuteAll);
        visit(Music, d.Music);
        visit(SoundFX, d.SoundFX);
        visit(Vibrate, d.Vibrate);
        visit(MasterVolume, d.MasterVolume);
        visit(MusicVolume, d.MusicVolume);
        visit(SoundFXVolume, d.SoundFXVolume);
        visit(Coin, d.Coin);
        visit(Diamond, d.Diamond);
        visit(VictoryCount, d.VictoryCount);
        visit(LoseCount, d.LoseCount);
        visit(CurrentLevel, d.CurrentLevel);
        visit(LevelUnlocked, d.LevelUnlocked);
        visit(ListLevelUnlockID, d.ListLevelUnlockID);
        visit(DictLevelPlayInfoData, d.DictLevelPlayInfoData);
        visit(ReachFullLevel, d.ReachFullLevel);
        visit(SkinSelectedID, d.SkinSelectedID);
        visit(TrySkinSelectedID, d.TrySkinSelectedID);
        visit(LastSkinSelectedID, d.LastSkinSelectedID);
        visit(ListSkinUnlockedID, d.ListSkinUnlockedID);
        visit(ListSkinAdsID, d.ListSkinAdsID);
        visit(GunSelectedID, d.GunSelectedID);
        visit(ListGunUnlockedID, d.ListGunUnlockedID);
        visit(KnifeSelectedID, d.KnifeSelectedID);
        visit(ListKnifeUnlockedID, d.ListKnifeUnlockedID);
        visit(HammerSelectedID, d.HammerSelectedID);
        visit(ListHammerUnlockedID, d.ListHammerUnlockedID);
        visit(DayLogin, d.DayLogin);
        visit(DayDailyReward, d.DayDailyReward);
        visit(FirstDay, d.FirstDay);
        visit(IndexOfDayDaily, d.IndexOfDayDaily);
        visit(DayClamReward, d.DayClamReward);
        visit(StartAngleSpin, d.StartAngleSpin);
        visit(CanSpin, d.CanSpin);
        visit(TimeSpin, d.TimeSpin);
        visit(CountDownTimeSpin, d.CountDownTimeSpin);
        visit(ListIdSkinSpin, d.ListIdSkinSpin);
        visit(ProgressSpinRewardCurrentCount, d.ProgressSpinRewardCurrentCount);
        visit(ProgressSkinVictoryCurrentCount, d.ProgressSkinVictoryCurrentCount);
        visit(ListIdSkinVictoryProgressDisplayed, d.ListIdSkinVictoryProgressDisplayed);
        visit(CurrentLanguage, d.CurrentLanguage);
        visit(itemColors, d.itemColors);
        visit(ListItemCollectedID, d.ListItemCollectedID);
        visit(CabinetCollectionCount, d.CabinetCollectionCount);
        visit(ListCabinetItemCount, d.ListCabinetItemCount);
        visit(ListItemColor, d.ListItemColor);
        visit(ShowDecorTut, d.ShowDecorTut);
        visit(CurrentTheme, d.CurrentTheme);
        visit(SpinRewardProgressType, d.SpinRewardProgressType);
    }

    // Number of stored keys (one file each).
    static constexpr int KeyCount = 54;
};

}  // namespace Halvek::SaveData
