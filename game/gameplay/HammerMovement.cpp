/*
 * Turns pointer drags into yaw and pitch of the hammer's pivot. A press arms HammerController and
 * records the pointer; each later frame of the drag turns the pivot by the movement since prevPos,
 * unless IsRefused stops it.
 */
#include "game/gameplay/HammerMovement.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Platform/Input.h"
#include "engine/Render/Camera.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayMenu.h"
#include "game/gameplay/HammerController.h"
#include "game/home/CameraManager.h"

namespace {

constexpr float kMaxInput = 30.0f;

float Wrap360(float degrees) {
    const float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

}  // namespace

// Only a turn further outwards is refused, so the pivot can come back from beyond a limit. With
// boundaryX 45, yaw 95 gives 95 - 45 = 50 and refuses a > 0, while a < 0 passes since 95 - 405 =
// -310 is below -180.
bool HammerMovement::IsRefused(float a, float b, float y, float x) const {
    return (a > 0.0f && y - 45.0f < 180.0f && y - 45.0f >= boundaryX) ||
           (a < 0.0f && y - 405.0f > -180.0f && y - 405.0f <= -boundaryX) ||
           (b > 0.0f && x < 180.0f && x >= boundaryY) ||
           (b < 0.0f && x - 360.0f > -180.0f && x - 360.0f <= -boundaryY);
}

void HammerMovement::Update() {
    const GameManager* level = GameManager::TryInstance();
    if (!level || !level->isSmashingEgg) {
        isMoving = false;
        return;
    }
    // Tested before the interface check, so a release over a button still ends the drag.
    if (Engine::Input::GetMouseButtonUp(0)) {
        isMoving = false;
    }
    if (CameraManager::IsPointerOverUIElement()) {
        return;
    }
    const glm::vec2 pointer = Engine::Input::mousePosition();
    if (Engine::Input::GetMouseButtonDown(0)) {
        prevPos = pointer;
        isMoving = true;
        HammerController* hammer = GetComponentInParent<HammerController>();
        if (!hammer && HammerController::IsInstanceValid()) {
            hammer = HammerController::Instance();
        }
        if (hammer) {
            hammer->SetCanCheck(true);
        }
        if (GameplayMenu::IsInstanceValid()) {
            GameplayMenu::Instance()->OpenBonusContent(false, false);
        }
        return;
    }
    if (!isMoving || !Engine::Input::GetMouseButton(0)) {
        return;
    }
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera) {
        return;
    }
    posDelta = pointer - prevPos;
    prevPos = pointer;
    const glm::vec3 delta(posDelta, 0.0f);
    const Engine::Transform* view = camera->transform();
    // Pointer movement is measured along the camera's axes and capped per frame: 80 pixels to the
    // right along the view gives a = -30, not -80.
    const float a = std::clamp(-glm::dot(delta, view->right()), -kMaxInput, kMaxInput);
    const float b = std::clamp(glm::dot(delta, view->up()), -kMaxInput, kMaxInput);
    Engine::Transform* pivot = transform();
    const glm::vec3 euler = pivot->eulerAngles();
    if (IsRefused(a, b, Wrap360(euler.y), Wrap360(euler.x))) {
        return;
    }
    const float dt = Engine::Time::deltaTime();
    pivot->Rotate(glm::vec3(0.0f, a * speed * dt, 0.0f), false);
    pivot->RotateAround(pivot->position(), view->right(), b * speed * dt);
}
