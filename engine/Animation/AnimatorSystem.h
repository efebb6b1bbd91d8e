#pragma once

#include <vector>

#include "engine/Core/World.h"

namespace Engine {

class Animator;

// Steps every active and enabled Animator once per frame in the AfterUpdate hook, after the
// tweens, in the order they were enabled. Animators enabled during the walk start next frame.
// Made on first use; main thread only.
class AnimatorSystem final : public WorldSystem {
public:
    static constexpr int kOrder = 200;
    int order() const override { return kOrder; }

    // The world's animator system, added on first use.
    static AnimatorSystem& Of(World& world);

    void Register(Animator* animator);
    void Unregister(Animator* animator);
    std::size_t count() const;

    void AfterUpdate() override;

private:
    std::vector<Animator*> animators_;
    bool walking_ = false;
};

}  // namespace Engine
