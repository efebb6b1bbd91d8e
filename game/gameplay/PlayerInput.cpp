#include "game/gameplay/PlayerInput.h"

// Placeholder bodies: each is replaced by its real implementation.
void PlayerInput::OnPointerDown(Engine::UI::PointerEventData& /*eventData*/) {}
void PlayerInput::OnDrag(Engine::UI::PointerEventData& /*eventData*/) {}
void PlayerInput::OnPointerUp(Engine::UI::PointerEventData& /*eventData*/) {}
void PlayerInput::Start() {}
Engine::Routine PlayerInput::BindController() {
    co_return;
}
glm::vec3 PlayerInput::WorldPoint(const glm::vec2& /*screenPoint*/) const {
    return {};
}
