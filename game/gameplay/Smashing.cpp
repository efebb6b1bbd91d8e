/*
 * Gives the smashing classes bodies that do nothing, except that the hammer's Awake forwards to
 * its base and its Cooldown finishes as soon as it runs.
 */
#include "game/gameplay/Smashing.h"

// Placeholder bodies: each is replaced by its real implementation.
void HammerController::EventOnSmash() {}
void HammerController::EventOnEndSmash() {}
void HammerController::Awake() {
    // This override replaces the base version, which would not run without the explicit call.
    SingletonComponent::Awake();
}
void HammerController::OnEnable() {}
void HammerController::Update() {}
Engine::Routine HammerController::Cooldown() {
    // Makes this a coroutine, so callers still get a valid Routine.
    co_return;
}
void HammerMovement::Update() {}
void EggMovement::Update() {}
void CrackFragment::Crack(const glm::vec3& /*origin*/) {}
void CrackFragment::AddForceCrack(const glm::vec3& /*target*/) {}
void CrackFragment::Start() {}
void CrackObjectController::EndDie() {}
void CrackObjectController::ShowRareRelicPopup() {}
void CrackObjectController::OnPointerDown(Engine::UI::PointerEventData& /*eventData*/) {}
void CrackObjectController::OnPointerUp(Engine::UI::PointerEventData& /*eventData*/) {}
void CrackObjectController::Start() {}
void EggController::SetActiveRigid(bool /*active*/) {}
void EggController::Start() {}
void RockController::OnPointerUp(Engine::UI::PointerEventData& /*eventData*/) {}
