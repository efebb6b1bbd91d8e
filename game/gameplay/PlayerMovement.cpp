#include "game/gameplay/PlayerMovement.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"

void PlayerMovement::AutoRotate(AutoRotateStatus status) {
    switch (status) {
        case AutoRotateStatus::Auto:
            autoRotate = !autoRotate;
            break;
        case AutoRotateStatus::On:
            autoRotate = true;
            break;
        case AutoRotateStatus::Off:
            autoRotate = false;
            break;
    }
}

void PlayerMovement::Update() {
    if (!autoRotate) {
        return;
    }
    Engine::Transform* turning = rotateObject ? rotateObject.Get() : transform();
    // Growing the local yaw: Euler angles apply Y last, so the turn goes in front of the rest.
    const float degrees = rotationSpeed * Engine::Time::deltaTime();
    turning->SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)) *
                              turning->localRotation());
}
