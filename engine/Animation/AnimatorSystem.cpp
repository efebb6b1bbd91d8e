/*
 * Keeps a world's list of animators and steps each active one once per AfterUpdate. Animators may
 * register or unregister while the walk runs, so the walk goes by index and removals only blank
 * their slot until it ends.
 */
#include "engine/Animation/AnimatorSystem.h"

#include <algorithm>
#include <exception>

#include "engine/Animation/Animator.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"

namespace Engine {

// Creates the system on first use and hands it to the world, which owns it.
AnimatorSystem& AnimatorSystem::Of(World& world) {
    if (auto* system = world.GetSystem<AnimatorSystem>()) {
        return *system;
    }
    return *world.AddSystem(std::make_unique<AnimatorSystem>());
}

void AnimatorSystem::Register(Animator* animator) {
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end()) {
        animators_.push_back(animator);
    }
}

void AnimatorSystem::Unregister(Animator* animator) {
    const auto it = std::find(animators_.begin(), animators_.end(), animator);
    if (it == animators_.end()) {
        return;
    }
    // Erasing would shift the list under the walk: with A, B, C and A leaving during its own step,
    // B would move to slot 0 and be skipped.
    if (walking_) {
        *it = nullptr;  // compacted after the walk
    } else {
        animators_.erase(it);
    }
}

std::size_t AnimatorSystem::count() const {
    return static_cast<std::size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimatorSystem::AfterUpdate() {
    const TimeState& time = World::Current().time();
    walking_ = true;
    // Fixed up front, so animators added during the walk wait for the next one.
    const std::size_t n = animators_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Animator* animator = animators_[i];
        if (!animator || !animator->isActiveAndEnabled() || animator->isDestroying()) {
            continue;
        }
        const double dt = animator->updateMode() == AnimatorUpdateMode::UnscaledTime
                              ? time.unscaledDeltaTime
                              : time.deltaTime;
        // One animator's exception is logged here, and the rest still get their step.
        try {
            animator->Step(dt);
        } catch (const std::exception& e) {
            Log::Error("Exception in the animator of '{}': {}", animator->name(), e.what());
        }
    }
    walking_ = false;
    std::erase(animators_, nullptr);
}

}  // namespace Engine
