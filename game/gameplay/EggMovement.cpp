/*
 * Turns this object about its own up axis while a drag that began off the interface is held in the
 * hammer phase, at a rate set by the hammer's sideways offset and its holder's yaw.
 */
#include "game/gameplay/EggMovement.h"

#include <cmath>

#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Platform/Input.h"
#include "engine/Render/Camera.h"
#include "game/gameplay/GameManager.h"
#include "game/home/CameraManager.h"

void EggMovement::Update() {
    const GameManager* level = GameManager::TryInstance();
    if (!level || !level->isSmashingEgg) {
        held_ = false;
        return;
    }
    if (!Engine::Input::GetMouseButton(0)) {
        held_ = false;
    }
    if (CameraManager::IsPointerOverUIElement()) {
        return;
    }
    if (Engine::Input::GetMouseButtonDown(0)) {
        held_ = true;
        return;
    }
    const Engine::Camera* camera = Engine::Camera::main();
    if (!held_ || !hammer || !hammerHolder || !camera) {
        return;
    }
    const glm::vec3 toHammer = hammer->position() - transform()->position();
    float yaw = std::fmod(hammerHolder->eulerAngles().y, 360.0f);
    // Brings the yaw into 0..360, then measures it from 45: 30 gives -15 and a share of 1/3, while
    // 350 gives 305, wrapped to -55.
    yaw = (yaw < 0.0f ? yaw + 360.0f : yaw) - 45.0f;
    if (yaw > 180.0f) {
        yaw -= 360.0f;
    }
    const float share = std::abs(yaw / boundaryX);
    const float degrees = glm::dot(toHammer, camera->transform()->right()) * speed *
                          Engine::Time::deltaTime() * share;
    transform()->RotateAround(transform()->position(), transform()->up(), degrees);
}
