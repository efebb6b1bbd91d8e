#pragma once

#include <filesystem>

namespace Engine {

// The folder the game keeps its data in: $XDG_DATA_HOME/shinebox, or
// $HOME/.local/share/shinebox when XDG_DATA_HOME is unset, empty or not an absolute path (the
// home folder comes from the user database when HOME is unset or empty). Reads the environment
// on every call and creates nothing. Safe from any thread that does not change the environment.
std::filesystem::path DefaultDataFolder();

}  // namespace Engine
