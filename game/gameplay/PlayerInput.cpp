/*
 * Turns pointer events on the level panel into calls and field writes on PlayerController. A press
 * claims pointerId_, resets the controller's drag state and sends the first point; drags then pass
 * through the same WorldPoint conversion, and Release ends the press. The order matters: a drag or
 * release counts only while its id equals pointerId_. Start binds the controller at once or waits
 * for it in a routine, and until then presses are dropped.
 */
#include "game/gameplay/PlayerInput.h"

#include <algorithm>

#include "engine/Core/Transform.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/Camera.h"
#include "game/gameplay/PlayerController.h"

void PlayerInput::OnPointerDown(Engine::UI::PointerEventData& eventData) {
    PlayerController* controller = playerController.Get();
    // A dropped press leaves pointerId_ as it was, so the later drags and release of a second
    // finger fail the id tests too.
    if (!controller || pointerId_ != kNoPointer) {
        return;
    }
    pointerId_ = eventData.pointerId;
    const glm::vec3 point = WorldPoint(eventData.position);
    controller->valueDistance = glm::vec3(0.0f);
    controller->mousePosOriginal = point;
    if (Engine::Transform* gun = controller->waterGun.Get()) {
        controller->posTarget = gun->localPosition();
    }
    controller->crr = glm::vec3(0.0f);
    controller->SetDataMove(point, true);
    controller->FingerDown();
    // Sends the press point again as a drag, so currentMousePos starts equal to mousePosOriginal.
    // This works only because pointerId_ is already set above.
    OnDrag(eventData);
}

void PlayerInput::OnInitializePotentialDrag(Engine::UI::PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void PlayerInput::OnDrag(Engine::UI::PointerEventData& eventData) {
    PlayerController* controller = playerController.Get();
    if (!controller || eventData.pointerId != pointerId_) {
        return;
    }
    const glm::vec3 point = WorldPoint(eventData.position);
    controller->currentMousePos = point;
    controller->SetDataMove(point, false);
}

void PlayerInput::OnPointerUp(Engine::UI::PointerEventData& eventData) {
    if (eventData.pointerId == pointerId_) {
        Release();
    }
}

void PlayerInput::Release() {
    // Freed before the controller test, so the panel accepts a new finger even when the controller
    // is gone.
    pointerId_ = kNoPointer;
    PlayerController* controller = playerController.Get();
    if (!controller) {
        return;
    }
    controller->SetMouseUp();
    if (Engine::Transform* gun = controller->waterGun.Get()) {
        controller->posTarget = gun->localPosition();
    }
    controller->crr = glm::vec3(0.0f);
    controller->FingerUp();
}

glm::vec3 PlayerInput::WorldPoint(const glm::vec2& screenPoint) const {
    // Only the camera's turn is used, not its position: the gun's follow moves the camera while
    // the finger is down, and a point that moved with it would feed the follow back into the aim.
    const float unitsPerPixel =
        kDragUnitsPerScreenHeight / static_cast<float>(std::max(1, Engine::Screen::height()));
    const PlayerController* controller = playerController.Get();
    const Engine::Camera* camera = controller && controller->mainCamera
                                       ? controller->mainCamera.Get()
                                       : Engine::Camera::main();
    const glm::vec3 right = camera ? camera->transform()->right() : glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 up = camera ? camera->transform()->up() : glm::vec3(0.0f, 1.0f, 0.0f);
    return (right * screenPoint.x + up * screenPoint.y) * unitsPerPixel;
}

void PlayerInput::Start() {
    if (PlayerController::IsInstanceValid()) {
        playerController = PlayerController::Instance();
        return;
    }
    StartRoutine(BindController(), "BindController");
}

void PlayerInput::OnDisable() {
    UiBehaviour::OnDisable();
    // A panel hidden under a held finger never hears its release: the gun must not spray on.
    if (pointerId_ != kNoPointer) {
        Release();
    }
}

Engine::Routine PlayerInput::BindController() {
    co_await Engine::WaitUntil([] { return PlayerController::IsInstanceValid(); });
    playerController = PlayerController::Instance();
}
