#include "engine/Runtime/DefaultSystems.h"

#include "engine/Animation/AnimatorSystem.h"
#include "engine/Core/World.h"
#include "engine/Particles/ParticleSimulation.h"
#include "engine/Physics/PhysicsWorld.h"
#include "engine/Platform/MainThreadQueue.h"
#include "engine/Tween/TweenSystem.h"

namespace Engine {

void InstallDefaultSystems(World& world) {
    TweenSystem::Of(world);
    AnimatorSystem::Of(world);
    MainThreadQueue::Bind(world);
    PhysicsWorld::Of(world);
    ParticleSimulation::Of(world);
}

}  // namespace Engine
