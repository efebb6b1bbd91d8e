#pragma once

namespace Halvek::SaveData {

class SaveGameManager {
public:
    // Deletes every "*.dat" file directly in the persistent data folder (not in sub-folders),
    // when the folder exists. A file that cannot be deleted is logged and skipped.
    static void DeleteAllSave();
};

}  // namespace Halvek::SaveData
