/*
 * Keeps a component's callbacks in step with its object's state and forwards name, tag and
 * transform lookups to the owning object. State changes funnel into RefreshState, which compares
 * the wanted state with what was last reported and calls only the callbacks that bridge the gap.
 * Routines live in the current world's scheduler, keyed by this component.
 */
#include "engine/Core/Component.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/TypeName.h"
#include "engine/Core/World.h"

namespace Engine {

Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_->transform();
}

const std::string& Component::name() const {
    return gameObject_->name();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(std::string_view tag) const {
    return gameObject_->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    RefreshState();
}

// Calling it again with nothing changed fires no callback. Without an owner it does nothing, so
// SetEnabled before attachment only stores the flag.
void Component::RefreshState() {
    if (!gameObject_) {
        return;
    }
    const bool objectActive =
        !gameObject_->building_ && !isDestroying() && gameObject_->activeInHierarchy();
    // The enabled flag is not part of this test, so disabling a component leaves its routines
    // running.
    if (!objectActive) {
        World::Current().routines().StopAll(this);
    }
    if (objectActive && !awoken_) {
        // Set before the call, so an Awake that re-enters here, say through SetEnabled, is not run
        // twice; one that throws is not retried.
        awoken_ = true;
        try {
            Awake();
        } catch (const std::exception& e) {
            Log::Error("Exception in {}.Awake: {}", DemangledName(typeid(*this)), e.what());
        }
    }
    // Re-read the state: Awake may have changed it.
    const bool want = awoken_ && enabled_ && !isDestroying() && !gameObject_->building_ &&
                      gameObject_->activeInHierarchy();
    if (want && !enabledState_) {
        // Recorded first for re-entrant calls: if OnEnable calls SetEnabled(false), the nested
        // refresh sees true here and runs OnDisable before OnEnable returns.
        enabledState_ = true;
        try {
            OnEnable();
        } catch (const std::exception& e) {
            Log::Error("Exception in {}.OnEnable: {}", DemangledName(typeid(*this)), e.what());
        }
    } else if (!want && enabledState_) {
        enabledState_ = false;
        try {
            OnDisable();
        } catch (const std::exception& e) {
            Log::Error("Exception in {}.OnDisable: {}", DemangledName(typeid(*this)), e.what());
        }
    }
}

RoutineId Component::StartRoutine(Routine routine, std::string_view name) {
    if (!gameObject_ || !gameObject_->activeInHierarchy() || isDestroying()) {
        Log::Error("Routine '{}' couldn't be started because the game object '{}' is inactive",
                   name, gameObject_ ? gameObject_->name() : std::string("?"));
        return 0;
    }
    return World::Current().routines().Start(this, std::move(routine), name);
}

void Component::StopRoutine(RoutineId id) {
    World::Current().routines().Stop(id);
}

void Component::StopRoutine(std::string_view name) {
    World::Current().routines().Stop(this, name);
}

void Component::StopAllRoutines() {
    World::Current().routines().StopAll(this);
}

}  // namespace Engine
