#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Core/Routine.h"
#include "game/GameData/Scripts/DataField.h"
#include "game/GameData/Scripts/SaveGameData.h"
#include "game/GameData/Scripts/eData.h"
#include "game/core/DateTime.h"
#include "game/core/SingletonComponent.h"

// Declares a property over the DataField field of the same name whose setter saves its key every
// time (even with an unchanged value).
#define SHINEBOX_SAVED_PROPERTY(Type, Name)             \
    Type Name() const {                                 \
        return Data.Name;                               \
    }                                                   \
    void Set##Name(Type value) {                        \
        Data.Name = value;                              \
        Save(Halvek::SaveData::eData::Name, Data.Name); \
    }
#define SHINEBOX_SAVED_LIST(Type, Name)                 \
    const Type& Name() const {                          \
        return Data.Name;                               \
    }                                                   \
    void Set##Name(Type value) {                        \
        Data.Name = std::move(value);                   \
        Save(Halvek::SaveData::eData::Name, Data.Name); \
    }
// A selection: the setter saves only when the value changes.
#define SHINEBOX_SELECTION_PROPERTY(Name)                   \
    std::int32_t Name() const {                             \
        return Data.Name;                                   \
    }                                                       \
    void Set##Name(std::int32_t value) {                    \
        if (Data.Name != value) {                           \
            Data.Name = value;                              \
            Save(Halvek::SaveData::eData::Name, Data.Name); \
        }                                                   \
    }

// The one way to read and change the player's data. Loads every save key when it wakes; every
// setter writes its key's file before it returns. Posts no events: callers that change data post
// UpdateData or UpdateShopSkin themselves. Main thread only, after Awake.
class GameData : public Halvek::SingletonComponent<GameData> {
public:
    using IdList = std::vector<std::int32_t>;
    using LevelDict = Halvek::Helper::Dict<std::int32_t, Halvek::SaveData::LevelPlayInfoData>;

    // The live record; replaced by a fresh default record at every load.
    Halvek::SaveData::DataField Data;
    // The balances the counters show; they trail the real ones while reward icons fly.
    std::int32_t CoinFake = 0;
    std::int32_t DiamondFake = 0;

    // False until the first load has finished.
    static inline bool allDataLoaded = false;

    // Shared wait durations, seconds of game time unless said.
    static constexpr float DelayFor1s = 1.0f;
    static constexpr float DelayFor2s = 2.0f;
    static constexpr float DelayFor3s = 3.0f;
    static constexpr float DelayForPointOne = 0.1f;
    static constexpr float DelayForHalf = 0.5f;
    static constexpr float DelayForOneAndHalf = 1.5f;
    static constexpr float DelayFirstLightAuction = 0.6f;
    static constexpr float DelaySecondLightAuction = 0.3f;
    static constexpr float DelayPanelQuestion = 0.4f;
    static constexpr float DelayHammerCooldown = 0.25f;
    static constexpr float DelayFor1sRealTime = 1.0f;  // real time

    // The shared waits, made once: `co_await GameData::WaitFor1s();`.
    static const Engine::Wait& WaitFor1s() { return kWaitFor1s; }
    static const Engine::Wait& WaitFor2s() { return kWaitFor2s; }
    static const Engine::Wait& WaitFor3s() { return kWaitFor3s; }
    static const Engine::Wait& WaitForPointOne() { return kWaitForPointOne; }
    static const Engine::Wait& WaitForHalf() { return kWaitForHalf; }
    static const Engine::Wait& WaitForOneAndHalf() { return kWaitForOneAndHalf; }
    static const Engine::Wait& WaitFirstLightAuction() { return kWaitFirstLightAuction; }
    static const Engine::Wait& WaitSecondLightAuction() { return kWaitSecondLightAuction; }
    static const Engine::Wait& WaitPanelQuestion() { return kWaitPanelQuestion; }
    static const Engine::Wait& WaitForHammerCooldown() { return kWaitForHammerCooldown; }
    static const Engine::WaitRealtime& WaitFor1sRealTime() { return kWaitFor1sRealTime; }

    // --- Loading ---
    // CoinFake and DiamondFake take the real balances, allDataLoaded turns true, and
    // "All Data Loaded!!!" is logged.
    void OnAllDataLoaded();
    // CoinFake and DiamondFake take the real balances (at the start of every scene load).
    void SetDataFake();

    // --- Plain properties ---
    SHINEBOX_SAVED_PROPERTY(bool, FirstOpen)
    SHINEBOX_SAVED_PROPERTY(bool, FirstPlay)
    SHINEBOX_SAVED_PROPERTY(bool, Rated)
    SHINEBOX_SAVED_PROPERTY(bool, GDPR)
    SHINEBOX_SAVED_PROPERTY(bool, GDPRShowed)
    SHINEBOX_SAVED_PROPERTY(bool, MuteAll)
    SHINEBOX_SAVED_PROPERTY(bool, Music)
    SHINEBOX_SAVED_PROPERTY(bool, SoundFX)
    SHINEBOX_SAVED_PROPERTY(bool, Vibrate)
    SHINEBOX_SAVED_PROPERTY(float, MasterVolume)
    SHINEBOX_SAVED_PROPERTY(float, MusicVolume)
    SHINEBOX_SAVED_PROPERTY(float, SoundFXVolume)
    SHINEBOX_SAVED_PROPERTY(std::int32_t, Coin)
    SHINEBOX_SAVED_PROPERTY(std::int32_t, Diamond)
    SHINEBOX_SAVED_PROPERTY(std::int32_t, VictoryCount)
    SHINEBOX_SAVED_PROPERTY(std::int32_t, LoseCount)
    SHINEBOX_SAVED_PROPERTY(std::int32_t, LevelUnlocked)
    SHINEBOX_SAVED_PROPERTY(std::int32_t, DayDailyReward)
    SHINEBOX_SAVED_PROPERTY(std::int32_t, FirstDay)
    SHINEBOX_SAVED_PROPERTY(std::int32_t, IndexOfDayDaily)
    SHINEBOX_SAVED_PROPERTY(std::int32_t, DayClamReward)
    SHINEBOX_SAVED_PROPERTY(bool, CanSpin)
    SHINEBOX_SAVED_PROPERTY(float, StartAngleSpin)
    SHINEBOX_SAVED_PROPERTY(float, CountDownTimeSpin)
    SHINEBOX_SAVED_PROPERTY(std::int32_t, ProgressSpinRewardCurrentCount)
    SHINEBOX_SAVED_PROPERTY(std::int32_t, ProgressSkinVictoryCurrentCount)
    SHINEBOX_SAVED_PROPERTY(std::int32_t, CurrentLanguage)
    SHINEBOX_SAVED_PROPERTY(std::int32_t, LastSkinSelectedID)
    SHINEBOX_SAVED_PROPERTY(std::int32_t, CabinetCollectionCount)
    SHINEBOX_SAVED_PROPERTY(std::int32_t, CurrentTheme)
    SHINEBOX_SAVED_PROPERTY(std::int32_t, SpinRewardProgressType)
    SHINEBOX_SAVED_PROPERTY(bool, ShowDecorTut)
    SHINEBOX_SAVED_PROPERTY(bool, ReachFullLevel)
    // The second name of CurrentLanguage.
    std::int32_t CurrenLanguage() const { return CurrentLanguage(); }
    void SetCurrenLanguage(std::int32_t value) { SetCurrentLanguage(value); }

    // --- Lists (a write replaces the whole list) ---
    SHINEBOX_SAVED_LIST(IdList, ListSkinUnlockedID)
    SHINEBOX_SAVED_LIST(IdList, ListGunUnlockedID)
    SHINEBOX_SAVED_LIST(IdList, ListKnifeUnlockedID)
    SHINEBOX_SAVED_LIST(IdList, ListHammerUnlockedID)
    SHINEBOX_SAVED_LIST(IdList, ListIdSkinSpin)
    SHINEBOX_SAVED_LIST(IdList, ListIdSkinVictoryProgressDisplayed)
    SHINEBOX_SAVED_LIST(IdList, ListItemCollectedID)
    SHINEBOX_SAVED_LIST(IdList, ListCabinetItemCount)
    SHINEBOX_SAVED_LIST(std::vector<Halvek::SaveData::SkinAdsProgress>, ListSkinAdsID)
    SHINEBOX_SAVED_LIST(std::vector<ItemColorData>, ListItemColor)
    SHINEBOX_SAVED_LIST(std::vector<Halvek::Color>, itemColors)
    SHINEBOX_SAVED_LIST(LevelDict, DictLevelPlayInfoData)
    const IdList& ListLevelUnlockID() const { return Data.ListLevelUnlockID; }

    // --- Selections (saved only when the value changes) ---
    SHINEBOX_SELECTION_PROPERTY(SkinSelectedID)
    SHINEBOX_SELECTION_PROPERTY(TrySkinSelectedID)
    SHINEBOX_SELECTION_PROPERTY(GunSelectedID)
    SHINEBOX_SELECTION_PROPERTY(KnifeSelectedID)
    SHINEBOX_SELECTION_PROPERTY(HammerSelectedID)

    // --- Date-times (kept and saved as ticks) ---
    Halvek::DateTime DayLogin() const { return Halvek::DateTime(Data.DayLogin); }
    void SetDayLogin(Halvek::DateTime value);
    Halvek::DateTime TimeSpin() const { return Halvek::DateTime(Data.TimeSpin); }
    void SetTimeSpin(Halvek::DateTime value);
    // The wheel's countdown as of `at`: SetCountDownTimeSpin(seconds), then SetTimeSpin(at), each
    // key's file written and flushed before the call returns as the setters do, with their
    // folder flushed once for the two (the wheel's countdown writes them every second).
    void SetSpinCountdown(float seconds, Halvek::DateTime at);

    // --- Level index ---
    std::int32_t CurrentLevel() const { return Data.CurrentLevel; }
    // Stores `value`; once it reaches TotalLevel + 1 the first time, ReachFullLevel turns true in
    // memory only (its file follows at its next write) and later values are clamped to
    // TotalLevel + 1. LevelUnlocked rises to `value` when lower (saved). Then saves CurrentLevel.
    void SetCurrentLevel(std::int32_t value);
    // The level index at which the second room opens.
    static constexpr std::int32_t SecondRoomLevel = 21;
    // The one way a finished level moves the player on (victory, relic kept, auction sale, gift
    // box): CurrentLevel + 1 through SetCurrentLevel; when the new index is SecondRoomLevel, also
    // CabinetCollectionCount + 1 and CurrentTheme = the new count (all saved). Returns whether
    // this advance opened the second room.
    bool AdvanceLevel();

    // --- Per-level statistics ---
    // The record of level `id`; made (all counters 0), added and saved when missing. Changes made
    // through the reference reach the file at the next save of the dictionary; it stays valid
    // until the dictionary is replaced.
    Halvek::SaveData::LevelPlayInfoData& GetLevelPlayInfoData(std::int32_t id);
    // Stores `record` under its levelId (replace or add) and saves the dictionary.
    void SetLevelPlayInfoData(const Halvek::SaveData::LevelPlayInfoData& record);

    // --- Collections (each saves its key only when it changes something) ---
    void UnlockLevel(std::int32_t id);
    void LockLevel(std::int32_t id);
    bool CheckLevelUnlock(std::int32_t id) const;
    void UnlockSkin(std::int32_t id);
    void LockSkin(std::int32_t id);
    bool CheckSkinUnlock(std::int32_t id) const;
    bool CheckSkinSelected(std::int32_t id) const { return Data.SkinSelectedID == id; }
    void UnlockGun(std::int32_t id);
    bool CheckGunUnlock(std::int32_t id) const;
    bool CheckGunSelected(std::int32_t id) const { return Data.GunSelectedID == id; }
    void UnlockKnife(std::int32_t id);
    bool CheckKnifeUnlock(std::int32_t id) const;
    bool CheckKnifeSelected(std::int32_t id) const { return Data.KnifeSelectedID == id; }
    void UnlockHammer(std::int32_t id);
    bool CheckHammerUnlock(std::int32_t id) const;
    bool CheckHammerSelected(std::int32_t id) const { return Data.HammerSelectedID == id; }
    // `id` is a level index.
    void AddItemCollect(std::int32_t id);
    void RemoveItemCollect(std::int32_t id);
    void SetSkinVictoryProgressDisplay(std::int32_t id);
    bool IsSkinVictoryProgressDisplayed(std::int32_t id) const;
    // Always saves.
    void ClearSkinVictoryProgressDisplay();
    // Appends unless an equal record is already in ListItemColor.
    void AddItemColor(const ItemColorData& record);

    // --- Cabinets ---
    // Appends a new cabinet's slot count and saves.
    void AddCabinetItemCount(std::int32_t count);
    // Replaces the slot count of cabinet `index` and saves; throws std::out_of_range for a cabinet
    // that does not exist.
    void SetCabinetItemCount(int index, std::int32_t count);

    // --- Locked skins: the ids of ListTotalSkin not in the matching unlocked list, in order ---
    IdList ListIdSkinLock() const;
    IdList ListIdGunLock() const;
    IdList ListIdKnifeLock() const;
    IdList ListIdHammerLock() const;

    // The skin ids the game offers (the remote skin configuration's ListTotalSkin), one list for
    // the gun, the knife and the hammer. Until a source is set: the gun catalogue's ids.
    static IdList ListTotalSkin();
    // Where ListTotalSkin comes from (the remote configuration sets it); empty to reset.
    static void SetListTotalSkinSource(std::function<IdList()> source);

protected:
    // Registers as the singleton, then loads every key (a duplicate still loads, into the
    // surviving instance).
    void Awake() override;

private:
    template <class T>
    static void Save(Halvek::SaveData::eData key, const T& field) {
        Halvek::SaveData::SaveGameData::SaveData(key, field);
    }
    // Adds `id` at the end when absent; returns whether it did.
    static bool AddId(IdList& list, std::int32_t id);
    // Removes the first `id`; returns whether it did.
    static bool RemoveId(IdList& list, std::int32_t id);
    static bool HasId(const IdList& list, std::int32_t id);
    static IdList Locked(const IdList& unlocked);

    static inline const Engine::Wait kWaitFor1s{DelayFor1s};
    static inline const Engine::Wait kWaitFor2s{DelayFor2s};
    static inline const Engine::Wait kWaitFor3s{DelayFor3s};
    static inline const Engine::Wait kWaitForPointOne{DelayForPointOne};
    static inline const Engine::Wait kWaitForHalf{DelayForHalf};
    static inline const Engine::Wait kWaitForOneAndHalf{DelayForOneAndHalf};
    static inline const Engine::Wait kWaitFirstLightAuction{DelayFirstLightAuction};
    static inline const Engine::Wait kWaitSecondLightAuction{DelaySecondLightAuction};
    static inline const Engine::Wait kWaitPanelQuestion{DelayPanelQuestion};
    static inline const Engine::Wait kWaitForHammerCooldown{DelayHammerCooldown};
    static inline const Engine::WaitRealtime kWaitFor1sRealTime{DelayFor1sRealTime};
};

#undef SHINEBOX_SAVED_PROPERTY
#undef SHINEBOX_SAVED_LIST
#undef SHINEBOX_SELECTION_PROPERTY
