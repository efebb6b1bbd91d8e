/*
 * Sets the engine's time scale and physics step from direct calls and from three dispatcher
 * events. Slow motion stores its scale in currentTimeScale, and Update raises it each frame until
 * DoNormal takes over at 1. A pause stops that rise without clearing it, so after a continue the
 * next Update picks up from the stored scale.
 */
#include "game/Canvas/TimeManager.h"

#include <algorithm>

#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "game/core/EventDispatcher.h"

using Halvek::EventCallback;
using Halvek::EventDispatcher;
using Halvek::EventID;

void TimeManager::Start() {
    EventDispatcher::RegisterListener(EventID::PauseGame,
                                      EventCallback::Bind(this, &TimeManager::OnPauseGame));
    EventDispatcher::RegisterListener(EventID::ContinueGame,
                                      EventCallback::Bind(this, &TimeManager::OnContinueGame));
    EventDispatcher::RegisterListener(EventID::Slomotion,
                                      EventCallback::Bind(this, &TimeManager::OnSlomotion));
    subscribed_ = true;
    // Kept so that DoNormal can undo the smaller step that slow motion sets.
    startFixedDeltaTime = Engine::Time::fixedDeltaTime();
}

void TimeManager::OnDestroy() {
    // Nothing was registered if the object goes before Start has run.
    if (!subscribed_) {
        return;
    }
    // Removal passes a newly bound callback, so it must name the same object and method as in
    // Start.
    EventDispatcher::RemoveListener(EventID::PauseGame,
                                    EventCallback::Bind(this, &TimeManager::OnPauseGame));
    EventDispatcher::RemoveListener(EventID::ContinueGame,
                                    EventCallback::Bind(this, &TimeManager::OnContinueGame));
    EventDispatcher::RemoveListener(EventID::Slomotion,
                                    EventCallback::Bind(this, &TimeManager::OnSlomotion));
}

void TimeManager::SetTimeScale(float value) {
    Engine::Time::SetTimeScale(value);
    Engine::Log::Info("Timescale : {}", value);
}

void TimeManager::SetPause(bool value) {
    isPause = value;
    SetTimeScale(value ? 0.0f : 1.0f);
}

void TimeManager::DoNormal() {
    isSlomotion = false;
    currentTimeScale = 1.0f;
    SetPause(false);
    SetFixedDeltaTime(startFixedDeltaTime);
}

void TimeManager::DoSlomotion() {
    DoSlomotion(slowdownFactor);
}

void TimeManager::DoSlomotion(float slowdown) {
    isSlomotion = true;
    currentTimeScale = slowdown;
    SetTimeScale(slowdown);
    // A scale of 0.2 gives a step of 0.004 s, which keeps 50 physics steps per real second, as at
    // full speed with 0.02. The step is not raised during the ease.
    SetFixedDeltaTime(slowdown * 0.02f);
}

void TimeManager::SetFixedDeltaTime(float value) {
    Engine::Time::SetFixedDeltaTime(value);
}

void TimeManager::Update() {
    // Writing the scale while paused would undo the pause.
    if (isPause || !isSlomotion) {
        return;
    }
    // Unscaled time keeps the ease from being slowed by its own effect. The rate is 1 /
    // slowdownLength per second: from 0.2 with length 2, the remaining 0.8 takes 1.6 s.
    currentTimeScale = std::clamp(
        currentTimeScale + Engine::Time::unscaledDeltaTime() / slowdownLength, 0.0f, 1.0f);
    if (currentTimeScale >= 1.0f) {
        DoNormal();
        return;
    }
    Engine::Time::SetTimeScale(currentTimeScale);  // every frame: not logged
}

void TimeManager::OnPauseGame(Engine::Component*, const std::any&) {
    SetPause(true);
}

void TimeManager::OnContinueGame(Engine::Component*, const std::any&) {
    SetPause(false);
}

void TimeManager::OnSlomotion(Engine::Component*, const std::any& payload) {
    // The pointer form gives null instead of throwing when the payload is empty or of another
    // type, so a float payload also falls back to slowdownFactor.
    const int* scale = std::any_cast<int>(&payload);
    DoSlomotion(scale ? static_cast<float>(*scale) : slowdownFactor);
}
