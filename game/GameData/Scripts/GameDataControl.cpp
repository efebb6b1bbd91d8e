/*
 * Loads and saves through ForEachKey with generic lambdas, so that each field's own type selects
 * the SaveUtility that handles it.
 */
#include "game/GameData/Scripts/GameDataControl.h"

#include "game/GameData/Scripts/SaveGameData.h"

namespace Halvek::SaveData {

void GameDataControl::LoadAllData(DataField& data) {
    ForEachKey(data, [](eData key, auto& field) { SaveGameData::LoadData(key, field); });
}

void GameDataControl::SaveAllData(const DataField& data) {
    ForEachKey(data, [](eData key, const auto& field) { SaveGameData::SaveData(key, field); });
}

}  // namespace Halvek::SaveData
