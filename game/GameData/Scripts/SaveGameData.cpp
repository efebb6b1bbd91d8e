/*
 * Applies whole-record loads, saves and resets to the live GameData, leaving the walk over the
 * keys to GameDataControl.
 */
#include "game/GameData/Scripts/SaveGameData.h"

#include "game/GameData/Scripts/GameData.h"
#include "game/GameData/Scripts/GameDataControl.h"
#include "game/GameData/Scripts/SaveGameManager.h"

namespace Halvek::SaveData {

void SaveGameData::LoadAllData() {
    if (GameData* facade = GameData::Instance()) {
        LoadAllData(*facade);
    }
}

void SaveGameData::LoadAllData(GameData& facade) {
    // The reset comes before the load so that nothing of the previous record carries over.
    facade.Data = DataField{};
    GameDataControl::LoadAllData(facade.Data);
    facade.OnAllDataLoaded();
}

void SaveGameData::SaveAllData() {
    if (GameData* facade = GameData::Instance()) {
        GameDataControl::SaveAllData(facade->Data);
    }
}

void SaveGameData::ClearData() {
    // Deleting comes first; the other order would remove the default files just written.
    SaveGameManager::DeleteAllSave();
    if (GameData* facade = GameData::Instance()) {
        facade->Data = DataField{};
        GameDataControl::SaveAllData(facade->Data);
    }
}

}  // namespace Halvek::SaveData
