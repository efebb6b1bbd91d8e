#pragma once

#include <functional>

// Calls the screens and the scene flow make into services that are built beside them and wired
// by the scene builders (the audio service, the pools, the app-open ads). An empty hook is
// skipped, as a missing service is. Main thread only.
struct CanvasServiceHooks {
    // The button click sound (AudioManager.Shot(ButtonClick, 1)).
    inline static std::function<void()> buttonClick;
    // The main scene has taken over from the splash: background music BGM, looping.
    inline static std::function<void()> startMusic;
    // Every pooled object back to its pool (PoolingManager.DisableAllObject()).
    inline static std::function<void()> returnPooledObjects;
    // Closes the launch window of the app-open ads, so none shows during the launch.
    inline static std::function<void()> closeAppOpenLaunchWindow;

    static void Reset() {
        buttonClick = nullptr;
        startMusic = nullptr;
        returnPooledObjects = nullptr;
        closeAppOpenLaunchWindow = nullptr;
    }
};

// Calls `hook` when it is set.
inline void CallHook(const std::function<void()>& hook) {
    if (hook) {
        hook();
    }
}
