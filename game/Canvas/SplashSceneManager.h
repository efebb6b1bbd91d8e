#pragma once

#include <memory>

#include "engine/Core/Ref.h"
#include "engine/Core/Routine.h"
#include "game/core/SingletonComponent.h"

namespace Engine {
class AsyncOperation;
class GameObject;
namespace UI {
class Image;
}
}  // namespace Engine

// The splash scene's manager: loads "GamePlay" in the background with activation held, fills
// the bar (0.9 after timeWait seconds, then on towards full), and after at least timeWait
// seconds of game time lets the main scene take over; the music starts once it is up. While the
// consent panel of a first start is shown, the main scene waits for the player's answer (the
// panel hides itself once answered). Main thread only.
class SplashSceneManager : public Halvek::SingletonComponent<SplashSceneManager> {
public:
    static constexpr const char* kMainScene = "GamePlay";

    float timeWait = 1.0f;  // seconds of game time
    Engine::Ref<Engine::UI::Image> LoadingBar;
    Engine::Ref<Engine::GameObject> consentPanel;  // none: nothing to wait for
    bool isLoading = false;
    std::shared_ptr<Engine::AsyncOperation> asyncOperation;

    // Set once the tracking-permission check has run (on this platform it only records it).
    inline static bool trackingPermissionChecked = false;

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Routine CloseLaunchAds();
    Engine::Routine WaitAndActivate();
};
