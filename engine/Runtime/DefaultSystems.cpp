#include "engine/Runtime/DefaultSystems.h"

#include "engine/Animation/AnimatorSystem.h"
#include "engine/Animation/UiBindings.h"
#include "engine/Core/World.h"
#include "engine/Particles/ParticleSimulation.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/PhysicsWorld.h"
#include "engine/Platform/InputSystem.h"
#include "engine/Platform/MainThreadQueue.h"
#include "engine/Render/Camera.h"
#include "engine/Tween/TweenSystem.h"
#include "engine/UI/CanvasSystem.h"
#include "engine/UI/EventSystem.h"

namespace Engine {

using UI::CanvasSystem;
using UI::EventSystem;

void InstallDefaultSystems(World& world) {
    InputSystem::Of(world);
    TweenSystem::Of(world);
    AnimatorSystem::Of(world);
    // Process-wide and once; before any animator binds a clip.
    RegisterUiPropertyBindings();
    MainThreadQueue::Bind(world);
    CanvasSystem::Of(world);
    EventSystem::Of(world);
    PhysicsWorld::Of(world);
    ParticleSimulation::Of(world);
    // Presses that miss the interface go to the 3D object under the pointer, as seen by the
    // main camera.
    EventSystem::SetWorldRaycaster([](const glm::vec2& screenPoint) -> GameObject* {
        Camera* camera = Camera::main();
        if (!camera) {
            return nullptr;
        }
        const auto hit = Physics::Raycast(camera->ScreenPointToRay(screenPoint));
        return hit ? hit->gameObject() : nullptr;
    });
}

}  // namespace Engine
