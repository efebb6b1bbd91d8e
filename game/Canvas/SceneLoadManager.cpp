/*
 * Changes scenes behind the full-screen overlay. Each public load ends in LoadAsyncScene, which
 * starts a cover and hands it StartLoading as the callback; that starts LoadingRoutine, which
 * prepares the game, waits for the load and uncovers. isLoading is set when a load is requested
 * and cleared once it has finished.
 */
#include "game/Canvas/SceneLoadManager.h"

#include "engine/Core/Log.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "game/Canvas/CanvasServiceHooks.h"
#include "game/Canvas/LoadingTransitionFX.h"
#include "game/Canvas/TimeManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/Pooling/PoolingManager.h"

using Engine::Action;

void SceneLoadManager::Awake() {
    // The base runs first because it may leave this object marked for destruction, in which case
    // it is not kept. Surviving the load matters: LoadingRoutine runs on this component and has to
    // continue in the new scene.
    SingletonComponent::Awake();
    // Under the run's services root it is kept with them; on its own it keeps itself.
    if (!gameObject()->isDestroying() && !transform()->parent()) {
        Engine::DontDestroyOnLoad(gameObject());
    }
}

void SceneLoadManager::LoadAsyncScene(const std::string& name, bool useTransititon) {
    isLoading = true;
    if (TimeManager::IsInstanceValid()) {
        TimeManager::Instance()->DoNormal();
    }
    LoadingTransitionFX* overlay = LoadingTransitionFX::TryInstance();
    if (!overlay) {
        return;
    }
    // The name is captured by value because the callback runs after this call has returned.
    const Action startLoading = Action::WithTarget(
        this, [this, name, useTransititon]() { StartLoading(name, useTransititon); });
    const std::string& active = Engine::SceneManager::GetActiveScene().name();
    // The bar is used when a transition is wanted and the active scene is neither of the two named
    // ones; every other case, including useTransititon = false, gets the type 3 cover. At 2000
    // units per second a bar 1000 units wide fills in half a second.
    if (useTransititon && active != nameSceneGamePlay && active != nameSceneHome) {
        // The bar fills at once; the end of the cover clip is not awaited.
        overlay->TransitionType2(1.0f, 2000.0f, startLoading, nullptr);
    } else {
        overlay->TransitionType3(startLoading);
    }
}

void SceneLoadManager::LoadSceneWithName(const std::string& name, bool useTransititon) {
    LoadAsyncScene(name, useTransititon);
}

void SceneLoadManager::LoadCurrentScene(bool useTransititon) {
    LoadAsyncScene(Engine::SceneManager::GetActiveScene().name(), useTransititon);
}

void SceneLoadManager::LoadSceneHome(bool useTransititon) {
    LoadAsyncScene(nameSceneHome, useTransititon);
}

void SceneLoadManager::LoadSceneGamePlay(bool useTransititon) {
    LoadAsyncScene(nameSceneGamePlay, useTransititon);
}

void SceneLoadManager::LoadSceneLevel(int level, bool useTransititon) {
    // The number is appended as it is, without padding: level 7 gives nameSceneLevel followed by
    // "7".
    LoadAsyncScene(nameSceneLevel + std::to_string(level), useTransititon);
}

void SceneLoadManager::StartLoading(const std::string& name, bool useTransititon) {
    StartRoutine(LoadingRoutine(name, useTransititon), "LoadingRoutine");
}

// `name` is taken by value so the coroutine owns it across its suspensions.
Engine::Routine SceneLoadManager::LoadingRoutine(std::string name, bool useTransititon) {
    Engine::Log::Info("Scene {} is loading...", name);
    CallHook(CanvasServiceHooks::stopRewardEffects);
    if (Halvek::ObjectPool::PoolingManager::IsInstanceValid()) {
        Halvek::ObjectPool::PoolingManager::Instance()->DisableAllObject();
    }
    if (GameData::IsInstanceValid()) {
        GameData::Instance()->SetDataFake();
    }
    const auto operation = Engine::SceneManager::LoadAsync(name);
    if (operation) {
        while (!operation->isDone()) {
            co_await Engine::NextFrame();
        }
        // If isLoading was cleared elsewhere during the load, the routine stops here and neither
        // re-binds the effects nor uncovers.
        if (!isLoading) {
            co_return;
        }
    }
    // A scene that cannot be loaded (logged by the engine) leaves the current one uncovered.
    isLoading = false;
    CallHook(CanvasServiceHooks::setupFollowScene);
    // With useTransititon false, a successful load is not uncovered by this routine. The half
    // second is real time, so a changed time scale does not stretch it.
    if (useTransititon || !operation) {
        co_await Engine::WaitRealtime(0.5);
        if (LoadingTransitionFX::IsInstanceValid()) {
            LoadingTransitionFX::Instance()->DisableLoading();
        }
    }
}
