/*
 * Moves the whole save record between the live GameData and its key files. Loading fills a fresh
 * record, repairs it, saves the repaired keys again and only then calls OnAllDataLoaded, so that
 * call comes after the repairs. Saving and clearing write every key through GameDataControl.
 */
#include "game/GameData/Scripts/SaveGameData.h"

#include <algorithm>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Storage/AtomicFile.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/GameData/Scripts/GameDataControl.h"
#include "game/GameData/Scripts/SaveDataDomain.h"
#include "game/GameData/Scripts/SaveGameManager.h"

namespace Halvek::SaveData {

void SaveGameData::LoadAllData() {
    if (GameData* facade = GameData::Instance()) {
        LoadAllData(*facade);
    }
}

void SaveGameData::LoadAllData(GameData& facade) {
    if (const int removed =
            Engine::AtomicFile::RemoveStaleTemporaries(Engine::Application::persistentDataPath())) {
        Engine::Log::Info("Removed {} temporary files left by an interrupted save", removed);
    }
    // A key without a file keeps the field's present value and writes it out, so values from an
    // earlier load must be gone before this one.
    facade.Data = DataField{};
    GameDataControl::LoadAllData(facade.Data);
    const std::vector<eData> fixed = SaveDataDomain::FromGameConfig().Apply(facade.Data);
    GameDataControl::ForEachKey(facade.Data, [&](eData key, const auto& field) {
        if (std::find(fixed.begin(), fixed.end(), key) != fixed.end()) {
            SaveData(key, field);
        }
    });
    facade.OnAllDataLoaded();
}

void SaveGameData::SaveAllData() {
    if (GameData* facade = GameData::Instance()) {
        GameDataControl::SaveAllData(facade->Data);
    }
}

void SaveGameData::ClearData() {
    // Deletion comes first because it would otherwise take the newly written default files too; it
    // also runs when there is no GameData.
    SaveGameManager::DeleteAllSave();
    if (GameData* facade = GameData::Instance()) {
        facade->Data = DataField{};
        GameDataControl::SaveAllData(facade->Data);
    }
}

}  // namespace Halvek::SaveData
