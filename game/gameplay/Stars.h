#pragma once

#include <array>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Routine.h"

namespace Engine {
class Animator;
class GameObject;
class ParticleSystem;
}  // namespace Engine

// The level screen's row of three stars. Show(n) lights the first n stars one after another
// (a lit star stays lit until the row is enabled again); each new star plays its animation and
// effect, vibrates, tells the level flow and, with isStarSFX, plays its sound. Main thread only.
class Stars : public Engine::Component {
public:
    float waitTime = 0.5f;
    std::array<Engine::Ref<Engine::Animator>, 3> stars;  // bool "isStart"
    std::array<Engine::Ref<Engine::ParticleSystem>, 3> starsVFX;
    std::array<Engine::Ref<Engine::GameObject>, 3> starAnim;
    bool isStarSFX = true;

    void Show(int amount);
    void Hide();

protected:
    void OnEnable() override;

private:
    Engine::Routine ShowRoutine(int count);
};
