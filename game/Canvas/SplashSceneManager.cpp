/*
 * Starts the background load of the main scene with its activation held, then runs two routines
 * beside the per-frame bar update. The bar moves by elapsed time alone and says nothing about real
 * load progress. Activation is released at the end of one chain of waits: minimum time, load
 * handle, consent panel.
 */
#include "game/Canvas/SplashSceneManager.h"

#include <algorithm>

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Core/World.h"
#include "engine/UI/Image.h"
#include "game/Audio/AudioManager.h"
#include "game/Audio/eAudioName.h"
#include "game/Canvas/CanvasServiceHooks.h"

void SplashSceneManager::Start() {
    asyncOperation = Engine::SceneManager::LoadAsync(kMainScene);
    if (asyncOperation) {
        asyncOperation->SetAllowSceneActivation(false);
    }
    isLoading = true;
    StartRoutine(CloseLaunchAds(), "CloseLaunchAds");
    StartRoutine(WaitAndActivate(), "WaitAndActivate");
}

void SplashSceneManager::Update() {
    if (!isLoading || timeWait <= 0.0f) {
        return;
    }
    if (Engine::UI::Image* bar = LoadingBar.Get()) {
        // With timeWait 1 and a frame of 0.02 s the step is 0.018, so 50 frames reach 0.9; the
        // guard above keeps this division away from zero.
        const float step = 0.9f / timeWait * Engine::Time::deltaTime();
        bar->SetFillAmount(std::min(1.0f, bar->fillAmount() + step));
    }
}

Engine::Routine SplashSceneManager::CloseLaunchAds() {
    co_await Engine::WaitRealtime(0.1);
    CallHook(CanvasServiceHooks::closeAppOpenLaunchWindow);
    trackingPermissionChecked = true;
    Engine::Log::Info("Splash: tracking permission checked");
}

Engine::Routine SplashSceneManager::WaitAndActivate() {
    co_await Engine::Wait(timeWait);
    co_await Engine::WaitUntil([this] { return asyncOperation != nullptr; });
    co_await Engine::WaitUntil([this] {
        const Engine::GameObject* panel = consentPanel.Get();
        return !panel || !panel->activeInHierarchy();
    });
    // The music plays from the main scene's audio service, so it starts once that scene is up;
    // the splash (and this routine) are gone by then.
    asyncOperation->completed.Add([](Engine::AsyncOperation&) {
        if (Halvek::Audio::AudioManager::IsInstanceValid()) {
            Halvek::Audio::AudioManager::Instance()->PlayMusic(Halvek::Audio::eMusicName::BGM,
                                                               true);
        }
    });
    // Released only after the completed handler is added, so the handler is in place before the
    // scene can finish.
    asyncOperation->SetAllowSceneActivation(true);
}
