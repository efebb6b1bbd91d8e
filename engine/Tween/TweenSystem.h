#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Core/World.h"

namespace Engine {

class Object;
class GameObject;

namespace detail {
class TweenCore;
}

// Steps every tween of a world once per frame, in the AfterUpdate hook (after Update and
// routines, before LateUpdate), by the frame's game time or, for real-time tweens, its real time.
// Tweens made during the step start at the next step; a tween made earlier in the frame (in
// Update, say) is applied at its start value in this frame's step and moves from the next. A tween
// whose target is destroyed dies without callbacks. Main thread only.
//
// Made on first use; install it when the world is made (TweenSystem::Of(world)) so that a tween
// made inside the world's first frames is timed like the rest: a system made in the middle of a
// frame cannot know that frame began, and lets its first tweens count that whole frame.
class TweenSystem final : public WorldSystem {
public:
    static constexpr int kOrder = 100;
    int order() const override { return kOrder; }

    // The world's tween system, added on first use.
    static TweenSystem& Of(World& world);
    static TweenSystem& Current() { return Of(World::Current()); }

    void Add(std::shared_ptr<detail::TweenCore> tween);

    // Kills the running tweens matching `match`; returns how many.
    int KillWhere(const std::function<bool(const detail::TweenCore&)>& match, bool complete);
    int CountWhere(const std::function<bool(const detail::TweenCore&)>& match) const;
    // Live tweens (top level: a sequence counts once).
    int activeCount() const;

    void BeginFrame() override;
    void AfterUpdate() override;
    void EndFrame() override;

private:
    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    bool inFrame_ = false;
    bool stepped_ = false;
};

}  // namespace Engine
