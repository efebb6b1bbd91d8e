/*
 * Runs the base Init first, then clears each particle system before playing it, so no old
 * particles linger.
 */
#include "content/pooling/PooledParticles.h"

#include "engine/Particles/ParticleSystem.h"

namespace Content {

void PooledParticles::Init(const std::vector<std::any>& args) {
    BasePooling::Init(args);
    for (Engine::ParticleSystem* system : gameObject()->GetComponents<Engine::ParticleSystem>()) {
        system->Clear(true);
        system->Play(true);
    }
}

}  // namespace Content
