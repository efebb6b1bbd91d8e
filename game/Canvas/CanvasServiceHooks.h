#pragma once

#include <functional>

// Calls the scene flow makes into services that are not built yet and are wired by the scene
// builders once they are. An empty hook is skipped, as a missing service is. Main thread only.
struct CanvasServiceHooks {
    // Closes the launch window of the app-open ads, so none shows during the launch.
    inline static std::function<void()> closeAppOpenLaunchWindow;
    // Ends the reward effects in flight (before a scene load: their landings must not count
    // after the displayed balances are resynchronised).
    inline static std::function<void()> stopRewardEffects;
    // Re-binds the reward effects to the scene just loaded.
    inline static std::function<void()> setupFollowScene;

    static void Reset() {
        closeAppOpenLaunchWindow = nullptr;
        stopRewardEffects = nullptr;
        setupFollowScene = nullptr;
    }
};

// Calls `hook` when it is set.
inline void CallHook(const std::function<void()>& hook) {
    if (hook) {
        hook();
    }
}
