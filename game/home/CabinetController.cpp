/*
 * Switches one collider on or off with the boolean that OpenCabinet carries, for as long as the
 * component is enabled.
 */
#include "game/home/CabinetController.h"

#include "engine/Core/Log.h"
#include "engine/Physics/Collider.h"
#include "game/core/EventDispatcher.h"

void CabinetController::OnEnable() {
    Halvek::EventDispatcher::RegisterListener(
        Halvek::EventID::OpenCabinet,
        Halvek::EventCallback::Bind(this, &CabinetController::OnOpenCabinet));
}

void CabinetController::OnDisable() {
    Halvek::EventDispatcher::RemoveListener(
        Halvek::EventID::OpenCabinet,
        Halvek::EventCallback::Bind(this, &CabinetController::OnOpenCabinet));
}

void CabinetController::OnOpenCabinet(Engine::Component* /*sender*/, const std::any& payload) {
    // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
    // payload leaves the collider as it was.
    const bool* open = std::any_cast<bool>(&payload);
    if (!open) {
        Engine::Log::Warning("CabinetController: OpenCabinet without a boolean");
        return;
    }
    if (Engine::Collider* collider = col.Get()) {
        collider->SetEnabled(*open);
    }
}
