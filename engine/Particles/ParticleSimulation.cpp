/*
 * Keeps the list of a world's enabled particle systems and drives them in two passes a frame:
 * AfterUpdate advances the particles, then Render rebuilds their quads for the main camera.
 * Systems may leave while a pass is walking the list, so Remove nulls the entry in place and
 * AfterUpdate compacts the list at its end.
 */
#include "engine/Particles/ParticleSimulation.h"

#include <algorithm>

#include "engine/Core/Log.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Render/Camera.h"

namespace Engine {

ParticleSimulation& ParticleSimulation::Of(World& world) {
    if (auto* existing = world.GetSystem<ParticleSimulation>()) {
        return *existing;
    }
    return *world.AddSystem(std::make_unique<ParticleSimulation>());
}

void ParticleSimulation::AfterUpdate() {
    // Index walk over the systems present at the start; removed ones leave a null behind.
    const std::size_t count = systems_.size();
    for (std::size_t i = 0; i < count && i < systems_.size(); ++i) {
        if (ParticleSystem* system = systems_[i]) {
            // One system's exception is logged and the walk goes on to the next.
            try {
                system->Step();
            } catch (const std::exception& e) {
                Log::Error("Exception in ParticleSystem '{}': {}", system->name(), e.what());
            }
        }
    }
    std::erase(systems_, nullptr);
}

void ParticleSimulation::Render() {
    const Camera* camera = Camera::main();
    const std::size_t count = systems_.size();
    for (std::size_t i = 0; i < count && i < systems_.size(); ++i) {
        if (ParticleSystem* system = systems_[i]) {
            system->UpdateDrawing(camera);
        }
    }
}

void ParticleSimulation::Add(ParticleSystem& system) {
    if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) {
        systems_.push_back(&system);
    }
}

void ParticleSimulation::Remove(ParticleSystem& system) {
    // Erasing here would shift the entries and make a running walk skip one.
    std::replace(systems_.begin(), systems_.end(), &system, static_cast<ParticleSystem*>(nullptr));
}

}  // namespace Engine
