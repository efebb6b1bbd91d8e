#pragma once

#include "game/GameData/Scripts/SaveUtility.h"
#include "game/GameData/Scripts/eData.h"

class GameData;

namespace Halvek::SaveData {

// Entry points of the save store. Main thread only; every call has finished writing before it
// returns.
class SaveGameData {
public:
    template <class T>
    static void SaveData(eData key, const T& value) {
        SaveUtility<T>().SaveData(key, value);
    }
    template <class T>
    static void LoadData(eData key, T& variable) {
        SaveUtility<T>().LoadData(key, variable);
    }

    // Gives the live GameData a fresh default record, loads every key into it and calls its
    // OnAllDataLoaded. Does nothing when there is no GameData.
    static void LoadAllData();
    static void LoadAllData(GameData& facade);
    // Saves every key of the live GameData's record.
    static void SaveAllData();
    // Deletes every save file, gives the live GameData a fresh default record and saves it.
    static void ClearData();
};

}  // namespace Halvek::SaveData
