#include "game/GameData/Scripts/GameDataControl.h"

#include "engine/Storage/AtomicFile.h"
#include "game/GameData/Scripts/SaveGameData.h"

namespace Halvek::SaveData {

// A first run writes every key's default while loading: the files are flushed one by one, their
// folder once for all of them.
void GameDataControl::LoadAllData(DataField& data) {
    Engine::AtomicFile::FolderSyncBatch batch;
    ForEachKey(data, [](eData key, auto& field) { SaveGameData::LoadData(key, field); });
}

void GameDataControl::SaveAllData(const DataField& data) {
    Engine::AtomicFile::FolderSyncBatch batch;
    ForEachKey(data, [](eData key, const auto& field) { SaveGameData::SaveData(key, field); });
}

}  // namespace Halvek::SaveData
