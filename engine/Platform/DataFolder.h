#pragma once

#include <filesystem>
#include <string>

namespace Engine {

// The folder the game keeps its data in: $XDG_DATA_HOME/shinebox, or
// $HOME/.local/share/shinebox when XDG_DATA_HOME is unset, empty or not an absolute path (the
// home folder comes from the user database when HOME is unset or empty). Reads the environment
// on every call and creates nothing. Safe from any thread that does not change the environment.
std::filesystem::path DefaultDataFolder();

// Makes `folder` (and its parents) when missing and checks that the game can keep files there:
// a file is written, flushed and removed. Returns why it cannot (not a folder, no permission,
// the disk full), empty when it can.
std::string PrepareDataFolder(const std::filesystem::path& folder);

}  // namespace Engine
