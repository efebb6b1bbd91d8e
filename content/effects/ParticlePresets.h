#pragma once

#include "engine/Particles/ParticleSystem.h"

namespace Content {

// The game's particle looks, set on an existing system (emission along its object's +Z unless
// said otherwise). Each leaves the system stopped; Play it when the effect is wanted.
class ParticlePresets {
public:
    // Bright paper bits bursting up and fluttering down (a win).
    static void Confetti(Engine::ParticleSystem& system);
    // A short spray of water drops (the stream hitting something).
    static void Splash(Engine::ParticleSystem& system);
    // Brown clots flung off a dirty surface.
    static void Mud(Engine::ParticleSystem& system);
    // Soap bubbles popping out in a ring and rising.
    static void BubbleBurst(Engine::ParticleSystem& system);
    // Twinkles around a clean item, looping.
    static void Sparkles(Engine::ParticleSystem& system);
    // Stone chips and grit thrown off where a hammer strikes rock.
    static void RockChips(Engine::ParticleSystem& system);
    // A soft grey puff that grows and fades.
    static void Smoke(Engine::ParticleSystem& system);
    // Fine mist trailing the water stream, looping.
    static void StreamMist(Engine::ParticleSystem& system);
};

}  // namespace Content
