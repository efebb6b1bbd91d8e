#pragma once

#include <any>

#include "game/core/SingletonComponent.h"

namespace Engine {
class Component;
}

// Owns the game's time scale: pause, slow motion that eases back to normal speed over
// slowdownLength seconds of real time, and the physics step that follows it. Listens to the
// hub's PauseGame, ContinueGame and Slomotion events while it lives. Main thread.
class TimeManager : public Halvek::SingletonComponent<TimeManager> {
public:
    inline static bool isPause = false;
    float slowdownFactor = 0.2f;
    float slowdownLength = 2.0f;  // seconds of real time back to normal speed
    float currentTimeScale = 1.0f;
    float startFixedDeltaTime = 0.02f;  // the engine's physics step, taken at Start
    bool isSlomotion = false;

    // Sets the engine's time scale and logs "Timescale : <scale>".
    void SetTimeScale(float value);
    // Paused: time scale 0; otherwise 1.
    void SetPause(bool value);
    // Normal speed, not paused, the physics step as it was at Start.
    void DoNormal();
    void DoSlomotion();
    // Slow motion at `slowdown`, physics step slowdown × 0.02, easing back in Update.
    void DoSlomotion(float slowdown);
    void SetFixedDeltaTime(float value);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnPauseGame(Engine::Component* sender, const std::any& payload);
    void OnContinueGame(Engine::Component* sender, const std::any& payload);
    // The payload, when an int, is the new time scale; else slowdownFactor.
    void OnSlomotion(Engine::Component* sender, const std::any& payload);

    bool subscribed_ = false;
};
