/*
 * Counts the save files and looks for the preferences first, then either reports, refuses or
 * deletes on the strength of that. Nothing is touched until both the empty case and the missing
 * confirmation have returned. After deleting, the folder is counted again, so the exit code rests
 * on what is left on disk.
 */
#include "app/ResetData.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <fmt/core.h>

#include "engine/Platform/Application.h"
#include "game/GameData/Scripts/SaveGameManager.h"

namespace Shinebox {
namespace {

namespace fs = std::filesystem;

// A folder that cannot be opened gives an end iterator and so a count of 0, the same as an empty
// one.
int CountSaves(const fs::path& folder) {
    std::error_code error;
    int count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".dat" && entry.is_regular_file(error)) {
            ++count;
        }
    }
    return count;
}

}  // namespace

int ResetData(bool confirmed) {
    const fs::path& folder = Engine::Application::persistentDataPath();
    const fs::path prefs = folder / "prefs.json";
    std::error_code error;
    const int saves = CountSaves(folder);
    const bool hasPrefs = fs::is_regular_file(prefs, error);
    // Worded before anything is deleted, since the closing message reuses it: 1 save with
    // preferences reads "1 save file and the preferences".
    const std::string what = fmt::format("{} save file{}{}", saves, saves == 1 ? "" : "s",
                                         hasPrefs ? " and the preferences" : "");
    if (saves == 0 && !hasPrefs) {
        std::printf("shinebox: there are no saves to remove in %s\n", folder.c_str());
        return 0;
    }
    if (!confirmed) {
        std::fprintf(stderr,
                     "shinebox: --reset-data would remove %s from %s; nothing was removed. Add "
                     "--yes to remove them.\n",
                     what.c_str(), folder.c_str());
        return 2;
    }
    Halvek::SaveData::SaveGameManager::DeleteAllSave();  // logs each file it cannot remove
    bool failed = false;
    // remove() also returns false for a file already gone, with no error set; only a real error
    // counts as a failure.
    if (hasPrefs && !fs::remove(prefs, error) && error) {
        std::fprintf(stderr, "shinebox: cannot remove %s: %s\n", prefs.c_str(),
                     error.message().c_str());
        failed = true;
    }
    if (const int left = CountSaves(folder); left > 0) {
        std::fprintf(stderr, "shinebox: %d save file%s could not be removed from %s\n", left,
                     left == 1 ? "" : "s", folder.c_str());
        failed = true;
    }
    if (failed) {
        return 1;
    }
    std::printf("shinebox: removed %s from %s\n", what.c_str(), folder.c_str());
    return 0;
}

}  // namespace Shinebox
