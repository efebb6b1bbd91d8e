/*
 * Keeps a world's top-level tweens in one list and advances them by the frame's time step. The
 * frame hooks maintain two flags that tell Add whether this frame's step is still to come. Tweens
 * that are killed or gain a parent stay listed until the sweep at the end of AfterUpdate, so the
 * walks and queries have to test for both.
 */
#include "engine/Tween/TweenSystem.h"

#include <exception>

#include "engine/Core/Log.h"
#include "engine/Tween/TweenCore.h"

namespace Engine {

TweenSystem& TweenSystem::Of(World& world) {
    if (auto* system = world.GetSystem<TweenSystem>()) {
        return *system;
    }
    return *world.AddSystem(std::make_unique<TweenSystem>());
}

void TweenSystem::Add(std::shared_ptr<detail::TweenCore> tween) {
    // True only between BeginFrame and this frame's step, whose delta would otherwise charge the
    // tween for time before it existed.
    tween->skipFirstDelta = inFrame_ && !stepped_;
    tweens_.push_back(std::move(tween));
}

void TweenSystem::BeginFrame() {
    inFrame_ = true;
    stepped_ = false;
}

void TweenSystem::EndFrame() {
    inFrame_ = false;
}

void TweenSystem::AfterUpdate() {
    // Set before the walk, so a tween added by a callback counts its first delta in full: that
    // delta belongs to the next frame.
    stepped_ = true;
    const TimeState& time = World::Current().time();
    // Tweens added by callbacks during this walk sit past `count` and wait for the next step.
    const std::size_t count = tweens_.size();
    // Walks by index because a callback may add a tween, and the push_back could invalidate
    // iterators.
    for (std::size_t i = 0; i < count; ++i) {
        // Hold a reference: a callback may kill every tween.
        const std::shared_ptr<detail::TweenCore> tween = tweens_[i];
        if (tween->killed || tween->parent || tween->paused) {
            continue;
        }
        if (tween->IsTargetDead()) {
            tween->KillQuietly();
            continue;
        }
        double dt = tween->realTime ? time.unscaledDeltaTime : time.deltaTime;
        if (tween->skipFirstDelta) {
            tween->skipFirstDelta = false;
            dt = 0.0;
        }
        // A tween that throws is logged and dropped without OnKill, and the rest of the list still
        // gets its step.
        try {
            tween->Goto(tween->position + dt);
        } catch (const std::exception& e) {
            Log::Error("Exception in a tween{}{}: {}", tween->id.empty() ? "" : " ", tween->id,
                       e.what());
            tween->KillQuietly();
        }
        // The end was already announced inside Goto, so this kill passes false and is there for
        // OnKill and the sweep below.
        if (tween->completed && !tween->killed) {
            tween->Kill(false);
        }
    }
    std::erase_if(tweens_, [](const auto& t) { return t->killed || t->parent; });
}

int TweenSystem::KillWhere(const std::function<bool(const detail::TweenCore&)>& match,
                           bool complete) {
    // Matches are copied out first because Kill runs callbacks, which may add to tweens_ while it
    // is being walked. The copies also keep each tween alive until its own Kill returns.
    std::vector<std::shared_ptr<detail::TweenCore>> matching;
    for (const auto& tween : tweens_) {
        if (!tween->killed && !tween->parent && match(*tween)) {
            matching.push_back(tween);
        }
    }
    for (const auto& tween : matching) {
        tween->Kill(complete);
    }
    return static_cast<int>(matching.size());
}

int TweenSystem::CountWhere(const std::function<bool(const detail::TweenCore&)>& match) const {
    int n = 0;
    for (const auto& tween : tweens_) {
        if (!tween->killed && !tween->parent && match(*tween)) {
            ++n;
        }
    }
    return n;
}

int TweenSystem::activeCount() const {
    return CountWhere([](const detail::TweenCore&) { return true; });
}

}  // namespace Engine
