#include "game/gameplay/PlayerController.h"

// Placeholder bodies: each is replaced by its real implementation.
void PlayerController::SetPerfect(bool /*value*/) {}
void PlayerController::SetUp() {}
void PlayerController::GameOver(int /*stars*/) {}
void PlayerController::SetSkin() {}
void PlayerController::FingerDown() {}
void PlayerController::FingerUp() {}
void PlayerController::SwitchGun() {}
void PlayerController::EventOnSwitchGun() {}
void PlayerController::EventOnEndSwitchGun() {}
void PlayerController::ShowGun() {}
void PlayerController::HideGun() {}
Engine::GameObject* PlayerController::GetWaterVFX() const {
    return nullptr;
}
void PlayerController::SetWaterVFXActive(bool /*active*/) {}
void PlayerController::SetDataMove(const glm::vec3& /*point*/, bool /*isDown*/) {}
void PlayerController::SetMouseUp() {}
void PlayerController::Awake() {
    SingletonComponent::Awake();
}
void PlayerController::Start() {}
void PlayerController::OnEnable() {}
void PlayerController::OnDisable() {}
void PlayerController::Update() {}
void PlayerController::LateUpdate() {}
void PlayerController::OnUpdateShopSkin(Engine::Component* /*sender*/,
                                        const std::any& /*payload*/) {}
