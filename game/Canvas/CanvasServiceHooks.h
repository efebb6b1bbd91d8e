#pragma once

#include <functional>

// Calls the scene flow makes into services that are not built yet and are wired by the scene
// builders once they are. An empty hook is skipped, as a missing service is. Main thread only.
struct CanvasServiceHooks {
    // Closes the launch window of the app-open ads, so none shows during the launch.
    inline static std::function<void()> closeAppOpenLaunchWindow;

    static void Reset() { closeAppOpenLaunchWindow = nullptr; }
};

// Calls `hook` when it is set.
inline void CallHook(const std::function<void()>& hook) {
    if (hook) {
        hook();
    }
}
