#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/items/ItemFileCheck.h"
#include "content/items/ItemLooks.h"
#include "content/items/ItemModels.h"
#include "engine/Core/Prefab.h"

namespace Content {

// Items a player drops into `<data>/items/` as model files (.obj, .gltf, .glb): each becomes an
// extra level after the catalogue's, washed like the built-in items. The files are outside input:
// sizes are bounded, every path a file names must stay in the folder, and a bad file is reported
// (logged once, listed for the player) and skipped, never fatal.

// One playable item read from the folder: its model (standing on y = 0, centred, every vertex
// dirty red), its five looks and its washable template for the turntable (scaled like a built-in
// item, with the dirty look, a collider of its shape and the "ToClean" tag).
struct FolderItem {
    std::string name;  // the file's name
    ItemModel model;
    ItemLookSet looks;
    Engine::PrefabRef wash;
};

// A file that could not be made an item, and why (in words a player can act on).
struct FolderItemError {
    std::string file;
    std::string reason;
};

struct FolderItemScan {
    std::vector<FolderItem> items;  // in file-name order
    std::vector<FolderItemError> errors;
};

// Reads every model file of `folder` (not its subfolders). A missing folder is no items and no
// errors. Each failure is logged as a warning naming the file and listed in the result.
FolderItemScan ScanItemFolder(const std::filesystem::path& folder);

// The folder the game reads: `<data>/items`.
std::filesystem::path ItemFolder();

// The items folder's items, read once per folder (the first call, or when the data folder
// changed); the first time, the player is told of the first bad file on a toast.
const FolderItemScan& FolderItems();

// Makes the folder's items the levels after the catalogue's: past the last level, each set-up
// takes the next of them in turn (GameManager::extraLevelItem). Main thread only.
void InstallFolderLevels();

}  // namespace Content
