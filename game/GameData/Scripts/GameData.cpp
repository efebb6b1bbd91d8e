/*
 * Implements the player-data operations that need more than a plain store and save. Each change
 * goes to the live Data record first and then through Save to the file of its key, so memory is
 * already current when the write begins. The id collections share AddId, RemoveId and HasId, whose
 * result tells the caller whether a write is needed. The locked lists are not stored: they are
 * computed on each call from the offered skin ids minus an unlocked list.
 */
#include "game/GameData/Scripts/GameData.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/Core/Log.h"
#include "engine/Storage/AtomicFile.h"
#include "game/config/GameConfig.h"

using Halvek::SaveData::eData;
using Halvek::SaveData::LevelPlayInfoData;

namespace {

// A function-local static is built on first use, so a source can be set during static
// initialisation of another file without depending on the order.
std::function<GameData::IdList()>& TotalSkinSource() {
    static std::function<GameData::IdList()> source;
    return source;
}

}  // namespace

void GameData::Awake() {
    SingletonComponent::Awake();
    Halvek::SaveData::SaveGameData::LoadAllData();
}

void GameData::OnAllDataLoaded() {
    CoinFake = Data.Coin;
    DiamondFake = Data.Diamond;
    allDataLoaded = true;
    Engine::Log::Info("All Data Loaded!!!");
}

void GameData::SetDataFake() {
    CoinFake = Data.Coin;
    DiamondFake = Data.Diamond;
}

void GameData::SetDayLogin(Halvek::DateTime value) {
    Data.DayLogin = value.Ticks();
    Save(eData::DayLogin, Data.DayLogin);
}

void GameData::SetTimeSpin(Halvek::DateTime value) {
    Data.TimeSpin = value.Ticks();
    Save(eData::TimeSpin, Data.TimeSpin);
}

void GameData::SetSpinCountdown(float seconds, Halvek::DateTime at) {
    // Must stay in scope across both setters, since it is what joins their folder flushes into
    // one.
    Engine::AtomicFile::FolderSyncBatch batch;
    SetCountDownTimeSpin(seconds);
    SetTimeSpin(at);
}

void GameData::SetCurrentLevel(std::int32_t value) {
    // Were TotalLevel 50, this would be 51. The first call with 51 stores 51 and sets
    // ReachFullLevel; a following call with 52 stores 51 again. A first call with 60 would store
    // 60, as clamping starts with the call after.
    constexpr std::int32_t kPastLast = GameConfig::TotalLevel + 1;
    Data.CurrentLevel = value;
    if (Data.CurrentLevel >= kPastLast) {
        if (Data.ReachFullLevel) {
            Data.CurrentLevel = kPastLast;
        } else {
            Data.ReachFullLevel = true;
        }
    }
    // Compares the requested value, not the clamped one, so LevelUnlocked can rise above
    // CurrentLevel: in the example above it reaches 52 while CurrentLevel stays 51.
    if (Data.LevelUnlocked < value) {
        SetLevelUnlocked(value);
    }
    Save(eData::CurrentLevel, Data.CurrentLevel);
}

bool GameData::AdvanceLevel() {
    SetCurrentLevel(Data.CurrentLevel + 1);
    // Tests the stored index for equality, so the room opens on the step from 20 to 21 and not on
    // later levels. Reaching 21 through SetCurrentLevel directly opens nothing.
    if (Data.CurrentLevel != SecondRoomLevel) {
        return false;
    }
    SetCabinetCollectionCount(Data.CabinetCollectionCount + 1);
    // Reads the count after the line above has raised it; swapping the two would leave the theme
    // one behind.
    SetCurrentTheme(Data.CabinetCollectionCount);
    return true;
}

// Not a pure read: asking for an unknown level adds a record and writes the file.
LevelPlayInfoData& GameData::GetLevelPlayInfoData(std::int32_t id) {
    LevelDict& levels = Data.DictLevelPlayInfoData;
    if (!levels.ContainsKey(id)) {
        levels.Add(id, LevelPlayInfoData(id, 0, 0, 0, 0, 0, 0, 0, 0));
        Save(eData::DictLevelPlayInfoData, levels);
    }
    return levels.GetElementAtKey(id);
}

void GameData::SetLevelPlayInfoData(const LevelPlayInfoData& record) {
    Data.DictLevelPlayInfoData.SetElementAtKey(record.levelId, record);
    Save(eData::DictLevelPlayInfoData, Data.DictLevelPlayInfoData);
}

bool GameData::AddId(IdList& list, std::int32_t id) {
    if (HasId(list, id)) {
        return false;
    }
    list.push_back(id);
    return true;
}

// Erasing shifts later ids down, so the remaining ones keep their order.
bool GameData::RemoveId(IdList& list, std::int32_t id) {
    auto found = std::find(list.begin(), list.end(), id);
    if (found == list.end()) {
        return false;
    }
    list.erase(found);
    return true;
}

bool GameData::HasId(const IdList& list, std::int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

void GameData::UnlockLevel(std::int32_t id) {
    if (AddId(Data.ListLevelUnlockID, id)) {
        Save(eData::ListLevelUnlockID, Data.ListLevelUnlockID);
    }
}
void GameData::LockLevel(std::int32_t id) {
    if (RemoveId(Data.ListLevelUnlockID, id)) {
        Save(eData::ListLevelUnlockID, Data.ListLevelUnlockID);
    }
}
bool GameData::CheckLevelUnlock(std::int32_t id) const {
    return HasId(Data.ListLevelUnlockID, id);
}

void GameData::UnlockSkin(std::int32_t id) {
    if (AddId(Data.ListSkinUnlockedID, id)) {
        Save(eData::ListSkinUnlockedID, Data.ListSkinUnlockedID);
    }
}
void GameData::LockSkin(std::int32_t id) {
    if (RemoveId(Data.ListSkinUnlockedID, id)) {
        Save(eData::ListSkinUnlockedID, Data.ListSkinUnlockedID);
    }
}
bool GameData::CheckSkinUnlock(std::int32_t id) const {
    return HasId(Data.ListSkinUnlockedID, id);
}

void GameData::UnlockGun(std::int32_t id) {
    if (AddId(Data.ListGunUnlockedID, id)) {
        Save(eData::ListGunUnlockedID, Data.ListGunUnlockedID);
    }
}
bool GameData::CheckGunUnlock(std::int32_t id) const {
    return HasId(Data.ListGunUnlockedID, id);
}

void GameData::UnlockKnife(std::int32_t id) {
    if (AddId(Data.ListKnifeUnlockedID, id)) {
        Save(eData::ListKnifeUnlockedID, Data.ListKnifeUnlockedID);
    }
}
bool GameData::CheckKnifeUnlock(std::int32_t id) const {
    return HasId(Data.ListKnifeUnlockedID, id);
}

void GameData::UnlockHammer(std::int32_t id) {
    if (AddId(Data.ListHammerUnlockedID, id)) {
        Save(eData::ListHammerUnlockedID, Data.ListHammerUnlockedID);
    }
}
bool GameData::CheckHammerUnlock(std::int32_t id) const {
    return HasId(Data.ListHammerUnlockedID, id);
}

void GameData::AddItemCollect(std::int32_t id) {
    if (AddId(Data.ListItemCollectedID, id)) {
        Save(eData::ListItemCollectedID, Data.ListItemCollectedID);
    }
}
void GameData::RemoveItemCollect(std::int32_t id) {
    if (RemoveId(Data.ListItemCollectedID, id)) {
        Save(eData::ListItemCollectedID, Data.ListItemCollectedID);
    }
}

void GameData::SetSkinVictoryProgressDisplay(std::int32_t id) {
    if (AddId(Data.ListIdSkinVictoryProgressDisplayed, id)) {
        Save(eData::ListIdSkinVictoryProgressDisplayed, Data.ListIdSkinVictoryProgressDisplayed);
    }
}
bool GameData::IsSkinVictoryProgressDisplayed(std::int32_t id) const {
    return HasId(Data.ListIdSkinVictoryProgressDisplayed, id);
}
void GameData::ClearSkinVictoryProgressDisplay() {
    Data.ListIdSkinVictoryProgressDisplayed.clear();
    Save(eData::ListIdSkinVictoryProgressDisplayed, Data.ListIdSkinVictoryProgressDisplayed);
}

void GameData::AddItemColor(const ItemColorData& record) {
    auto& colors = Data.ListItemColor;
    // Compares whole records, so one that differs in any way its equality looks at is appended
    // beside the earlier one, not put in its place.
    if (std::find(colors.begin(), colors.end(), record) == colors.end()) {
        colors.push_back(record);
        Save(eData::ListItemColor, colors);
    }
}

void GameData::AddCabinetItemCount(std::int32_t count) {
    Data.ListCabinetItemCount.push_back(count);
    Save(eData::ListCabinetItemCount, Data.ListCabinetItemCount);
}

void GameData::SetCabinetItemCount(int index, std::int32_t count) {
    // Checked before anything is written, so a bad index leaves both list and file as they were.
    // With a new player's single cabinet only index 0 passes.
    if (index < 0 || static_cast<std::size_t>(index) >= Data.ListCabinetItemCount.size()) {
        throw std::out_of_range("SetCabinetItemCount: there is no cabinet " +
                                std::to_string(index));
    }
    Data.ListCabinetItemCount[static_cast<std::size_t>(index)] = count;
    Save(eData::ListCabinetItemCount, Data.ListCabinetItemCount);
}

GameData::IdList GameData::ListTotalSkin() {
    // An empty function counts as false, which is how setting an empty source brings back the
    // catalogue. Without a GameConfig instance or a gun catalogue the result is empty, and so is
    // every locked list.
    if (const auto& source = TotalSkinSource()) {
        return source();
    }
    IdList ids;
    if (GameConfig::IsInstanceValid()) {
        if (const auto& guns = GameConfig::Instance()->gunResourceData) {
            for (const SkinResourceInfo& skin : guns->listSkinResource) {
                ids.push_back(skin.id);
            }
        }
    }
    return ids;
}

void GameData::SetListTotalSkinSource(std::function<IdList()> source) {
    TotalSkinSource() = std::move(source);
}

// Offered ids 0, 1, 2, 3 with 0 and 2 unlocked give 1, 3. An unlocked id that is not offered has
// no effect.
GameData::IdList GameData::Locked(const IdList& unlocked) {
    IdList locked;
    for (std::int32_t id : ListTotalSkin()) {
        if (!HasId(unlocked, id)) {
            locked.push_back(id);
        }
    }
    return locked;
}

GameData::IdList GameData::ListIdSkinLock() const {
    return Locked(Data.ListSkinUnlockedID);
}
// Uses the same offered ids as the skin, knife and hammer versions; only the unlocked list
// differs, so one id can be locked as a gun and unlocked as a knife.
GameData::IdList GameData::ListIdGunLock() const {
    return Locked(Data.ListGunUnlockedID);
}
GameData::IdList GameData::ListIdKnifeLock() const {
    return Locked(Data.ListKnifeUnlockedID);
}
GameData::IdList GameData::ListIdHammerLock() const {
    return Locked(Data.ListHammerUnlockedID);
}
