#pragma once

#include <string>
#include <string_view>

#include "engine/Core/Routine.h"
#include "game/core/SingletonComponent.h"

// Every scene change after the splash: covers the screen with the transition overlay, brings
// time back to normal, returns pooled objects and the displayed balances, loads the scene and
// uncovers the screen. Persists across scene loads (its object is made a persistent root when it
// wakes), so the loading routine outlives the scene that asked for it. Main thread only.
class SceneLoadManager : public Halvek::SingletonComponent<SceneLoadManager> {
public:
    std::string nameSceneSpl = "SPL";
    std::string nameSceneGamePlay = "GamePlay";
    std::string nameSceneHome = "Home";
    std::string nameSceneLevel = "Level_";  // followed by the level number
    // From the request until the new scene has finished loading.
    bool isLoading = false;

    // From "GamePlay" or "Home" the plain cover (type 3) is used; from any other scene the
    // filling bar (type 2). Without the overlay nothing is loaded and isLoading stays set.
    void LoadAsyncScene(const std::string& name, bool useTransititon);
    void LoadSceneWithName(const std::string& name, bool useTransititon);
    void LoadCurrentScene(bool useTransititon);
    void LoadSceneHome(bool useTransititon);
    void LoadSceneGamePlay(bool useTransititon);
    void LoadSceneLevel(int level, bool useTransititon);

protected:
    void Awake() override;

private:
    void StartLoading(const std::string& name, bool useTransititon);
    Engine::Routine LoadingRoutine(std::string name, bool useTransititon);
};
