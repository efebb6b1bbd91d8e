/*
 * Puts the static Input state behind a world system, so fed events take effect when the world's
 * frame begins.
 */
#include "engine/Platform/InputSystem.h"

#include "engine/Platform/Input.h"

namespace Engine {

void InputSystem::BeginFrame() {
    Input::BeginFrame();
}

InputSystem& InputSystem::Of(World& world) {
    if (auto* system = world.GetSystem<InputSystem>()) {
        return *system;
    }
    return *world.AddSystem(std::make_unique<InputSystem>());
}

}  // namespace Engine
