/*
 * Keeps the process-wide application settings in one lazily built state object and answers
 * questions about paths, focus and headless mode from it. Both folder paths are worked out on
 * first request and then cached, unless a setter supplied them earlier. Focus changes pass through
 * a single entry point that updates the state, then the current world, then the event's listeners.
 * The test hooks at the end re-point the same state, so they affect the whole process.
 */
#include "engine/Platform/Application.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/Core/Log.h"
#include "engine/Core/Random.h"
#include "engine/Core/World.h"
#include "engine/Platform/DataFolder.h"
#include "engine/Platform/SystemInfo.h"
#include "engine/Storage/Prefs.h"

#ifndef SHINEBOX_VERSION
#define SHINEBOX_VERSION "0.0.0"
#endif

namespace Engine {
namespace {

struct AppState {
    std::filesystem::path dataPath;
    std::filesystem::path assetsPath;
    bool headless = false;
    bool focused = true;
    Event<bool> focusChanged;
};

AppState& State() {
    static AppState state;
    return state;
}

// Resolves the link Linux keeps to the running binary, so the result does not depend on the
// working directory unless reading the link fails.
std::filesystem::path ExecutableFolder() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : exe.parent_path();
}

}  // namespace

const std::filesystem::path& Application::persistentDataPath() {
    AppState& state = State();
    // An empty path means "not chosen yet", so a folder set beforehand prevents the default from
    // being looked up.
    if (state.dataPath.empty()) {
        SetPersistentDataPath(DefaultDataFolder());
    }
    return state.dataPath;
}

void Application::SetPersistentDataPath(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        Log::Error("Cannot create the data folder {}: {}", folder.string(), error.message());
    }
    // The folder is recorded even when creating it failed, so later calls return it without trying
    // again.
    State().dataPath = folder;
    SystemInfo::SetDataFolder(folder);
}

const std::filesystem::path& Application::assetsPath() {
    AppState& state = State();
    if (state.assetsPath.empty()) {
        const char* env = std::getenv("SHINEBOX_ASSETS_DIR");
        // A build keeps them beside its app/ folder; an installed game in <prefix>/share/shinebox.
        const std::filesystem::path root = ExecutableFolder().parent_path();
        const std::filesystem::path installed = root / "share" / "shinebox" / "assets";
        std::error_code error;
        // The override is taken without checking that it exists. Otherwise, a binary at
        // /opt/x/app/game gives root /opt/x, and /opt/x/share/shinebox/assets wins only if it is a
        // directory and /opt/x/assets is not.
        if (env && *env) {
            state.assetsPath = env;
        } else if (!std::filesystem::is_directory(root / "assets", error) &&
                   std::filesystem::is_directory(installed, error)) {
            state.assetsPath = installed;
        } else {
            state.assetsPath = root / "assets";
        }
    }
    return state.assetsPath;
}

void Application::SetAssetsPath(const std::filesystem::path& folder) {
    State().assetsPath = folder;
}

std::string Application::version() {
    return SHINEBOX_VERSION;
}
std::string Application::platform() {
    return "Linux";
}
bool Application::isEditor() {
    return true;
}
bool Application::isHeadless() {
    return State().headless;
}
void Application::SetHeadless(bool headless) {
    State().headless = headless;
}

Event<bool>& Application::focusChanged() {
    return State().focusChanged;
}
bool Application::isFocused() {
    return State().focused;
}

void Application::NotifyFocus(bool hasFocus) {
    AppState& state = State();
    if (state.focused == hasFocus) {
        return;
    }
    // Stored before anyone is told, so a listener that calls isFocused() already sees the new
    // value.
    state.focused = hasFocus;
    if (World::HasCurrent()) {
        World::Current().SetFocus(hasFocus);
    }
    state.focusChanged.Invoke(hasFocus);
}

void Application::Quit() {
    if (World::HasCurrent()) {
        World::Current().RequestQuit();
    }
}

void Application::ConfigureForTests(const std::filesystem::path& dataFolder,
                                    const std::string& deviceId, std::uint32_t seed) {
    setenv("SHINEBOX_DEVICE_ID", deviceId.c_str(), 1);
    SystemInfo::ResetForTests();
    SetPersistentDataPath(dataFolder);
    Random::InitState(seed);
    Prefs::Close();
    Prefs::Open(dataFolder / "prefs.json");
    // Set directly rather than through NotifyFocus, so neither the world nor listeners hear of it.
    State().focused = true;
    State().focusChanged.Clear();
}

void Application::ShutdownForTests(const std::filesystem::path& previousDataFolder) {
    Prefs::Close();
    SystemInfo::ResetForTests();
    // Assigned without creating the folder; an empty path makes the next persistentDataPath()
    // choose the default again.
    State().dataPath = previousDataFolder;
    State().focusChanged.Clear();
}

}  // namespace Engine
