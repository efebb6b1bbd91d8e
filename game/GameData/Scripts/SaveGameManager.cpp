/*
 * Clears the save folder by listing the matching files and then removing them one by one.
 */
#include "game/GameData/Scripts/SaveGameManager.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"

namespace Halvek::SaveData {

void SaveGameManager::DeleteAllSave() {
    namespace fs = std::filesystem;
    const fs::path& folder = Engine::Application::persistentDataPath();
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        return;
    }
    // The paths are collected first so that the folder does not change while it is being iterated.
    std::vector<fs::path> saves;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".dat" && entry.is_regular_file(error)) {
            saves.push_back(entry.path());
        }
    }
    for (const fs::path& save : saves) {
        // remove also returns false for a file that is already gone, without setting an error, so
        // that case is not logged.
        if (!fs::remove(save, error) && error) {
            Engine::Log::Error("Cannot delete the save file {}: {}", save.string(),
                               error.message());
        }
    }
}

}  // namespace Halvek::SaveData
