#pragma once

#include <vector>

#include "engine/Core/World.h"

namespace Engine {

class ParticleSystem;

// Steps every enabled ParticleSystem of a world after Update and routines, in the order they
// were enabled, and before the frame is rendered turns their quads to the main camera. Systems
// enabled during the walk are first stepped in the next frame.
class ParticleSimulation final : public WorldSystem {
public:
    static ParticleSimulation& Of(World& world);

    int order() const override { return 100; }
    void AfterUpdate() override;
    void Render() override;

    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);

private:
    std::vector<ParticleSystem*> systems_;
};

}  // namespace Engine
