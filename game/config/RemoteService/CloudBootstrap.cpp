/*
 * Holds one process-wide state, and requests either run against it at once or queue in it until
 * the dependency check ends. Each public call first drops what a finished world left behind, then
 * reads the state. The check's continuation carries the generation it started under, which lets a
 * late result be told from a current one. Queued requests run after a failure too, so a callback
 * has to ask HasInstance before using the SDK.
 */
#include "game/config/RemoteService/CloudBootstrap.h"

#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "engine/Cloud/CloudApp.h"
#include "engine/Core/Log.h"
#include "engine/Platform/MainThreadQueue.h"

namespace Halvek::RemoteService {
namespace {

using Engine::Cloud::CloudApp;
using Engine::Cloud::DependencyStatus;

struct State {
    CloudApp* instance = nullptr;
    bool initializing = false;
    std::vector<std::function<void()>> eventOnInitSuccess;  // in arrival order
    // The run the state belongs to: its world's queue, which stops being alive with the world.
    Engine::MainThreadQueue::Poster run;
    // Goes up by one at each reset: a check started under 0 that reports after the reset to 1 is
    // ignored, and cannot clear the newer check's flag or queue.
    std::uint64_t generation = 0;
};

State& Get() {
    static State state;
    return state;
}

// A new world is a new run: what an earlier world's check left behind does not carry over.
void ForgetEndedRun() {
    State& state = Get();
    // An idle state with no waiters has nothing to forget, so its generation stays put.
    if ((state.instance || state.initializing || !state.eventOnInitSuccess.empty()) &&
        !state.run.alive()) {
        state = State{nullptr, false, {}, {}, state.generation + 1};
    }
}

// Catches per callback, so one that throws a std::exception does not keep the later ones from
// running.
void RunWaiting(std::vector<std::function<void()>> waiting) {
    for (const std::function<void()>& callback : waiting) {
        try {
            callback();
        } catch (const std::exception& e) {
            Engine::Log::Error("CloudBootstrap: a waiting request failed: {}", e.what());
        }
    }
}

void OnCheckFinished(std::uint64_t generation, DependencyStatus status) {
    State& state = Get();
    if (generation != state.generation) {
        return;  // the check of an ended run
    }
    std::vector<std::function<void()>> waiting;
    // Emptied by swap before anything runs: a callback may call CheckAndTryInit, which appends to
    // the state's vector and would invalidate a loop over it.
    waiting.swap(state.eventOnInitSuccess);
    // Cleared first, so a request made by a waiting one starts a check of its own.
    state.initializing = false;
    if (status != DependencyStatus::Available) {
        Engine::Log::Error("Could not resolve all cloud dependencies: {}",
                           CloudApp::StatusName(status));
        RunWaiting(std::move(waiting));
        return;
    }
    // Set before the waiting requests run, so they see HasInstance true and any request they make
    // runs at once.
    state.instance = &CloudApp::DefaultInstance();
    RunWaiting(std::move(waiting));
    Engine::Log::Info("Cloud services are available ({})", state.instance->name());
}

}  // namespace

void CloudBootstrap::CheckAndTryInit(std::function<void()> callback) {
    ForgetEndedRun();
    State& state = Get();
    if (state.instance) {
        if (callback) {
            callback();
        }
        return;
    }
    // An empty callback is not queued, yet the call still starts a check when none is running.
    if (callback) {
        state.eventOnInitSuccess.push_back(std::move(callback));
    }
    if (state.initializing) {
        return;
    }
    state.initializing = true;
    state.run = Engine::MainThreadQueue::Current();
    const std::uint64_t generation = state.generation;
    CloudApp::CheckAndFixDependenciesAsync().ContinueWith(
        [generation](const Engine::Cloud::Task<DependencyStatus>& check) {
            OnCheckFinished(generation, check.isCompletedSuccessfully()
                                            ? check.result()
                                            : DependencyStatus::UnavailableOther);
        });
}

bool CloudBootstrap::HasInstance() {
    ForgetEndedRun();
    return Get().instance != nullptr;
}

Engine::Cloud::CloudApp* CloudBootstrap::sInstance() {
    ForgetEndedRun();
    return Get().instance;
}

bool CloudBootstrap::sIsInitializing() {
    ForgetEndedRun();
    return Get().initializing;
}

int CloudBootstrap::WaitingCount() {
    ForgetEndedRun();
    return static_cast<int>(Get().eventOnInitSuccess.size());
}

}  // namespace Halvek::RemoteService
