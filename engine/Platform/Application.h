#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/Core/Delegate.h"
#include "engine/Platform/Reachability.h"

namespace Engine {

// Facts about the running application and its few process-wide settings. Main thread only.
class Application {
public:
    // The folder for save files and preferences: `--data-dir`, else $XDG_DATA_HOME/shinebox, else
    // ~/.local/share/shinebox. Created on first use.
    static const std::filesystem::path& persistentDataPath();
    static void SetPersistentDataPath(const std::filesystem::path& folder);

    // Where built assets (sounds, art) live: SHINEBOX_ASSETS_DIR, else <executable>/../assets (a
    // build), else <executable>/../share/shinebox/assets (installed).
    static const std::filesystem::path& assetsPath();
    static void SetAssetsPath(const std::filesystem::path& folder);

    static std::string version();
    // "Linux" on the desktop.
    static std::string platform();
    // True on the desktop development host (simulated ads and other editor-only paths).
    static bool isEditor();
    static bool isHeadless();
    static void SetHeadless(bool headless);

    // Focus gained (true) or lost (false); the world also tells every component.
    static Event<bool>& focusChanged();
    static bool isFocused();
    // Called by the platform layer when focus changes.
    static void NotifyFocus(bool hasFocus);

    // Asks the main loop to end after the current frame.
    static void Quit();

    // Opens an http, https or store-app address with the platform (see Web::OpenURL).
    static bool OpenURL(std::string_view address);
    // Reachable on the desktop unless the app runs with --offline (see Reachability).
    static NetworkReachability internetReachability();

    // Test support: points the data folder, device id, random seed and preference store at a
    // test's own values; ShutdownForTests closes the store and restores the folder.
    static void ConfigureForTests(const std::filesystem::path& dataFolder,
                                  const std::string& deviceId, std::uint32_t seed);
    static void ShutdownForTests(const std::filesystem::path& previousDataFolder);
};

}  // namespace Engine
