#include "game/gameplay/Cleaner.h"

// Placeholder bodies: each is replaced by its real implementation.
float Cleaner::CleanLevel() {
    return 0;
}
void Cleaner::StartGame() {}
void Cleaner::SetupTargetObject() {}
void Cleaner::ColorVertecis(const glm::vec3& /*hitPoint*/) {}
void Cleaner::SpawnBubble(const glm::vec3& /*hitPoint*/) {}
void Cleaner::CheckDoneCountdownWin() {}
void Cleaner::FadeColor() {}
void Cleaner::UpdateMesh() {}
void Cleaner::OnEnable() {}
void Cleaner::OnDisable() {}
void Cleaner::Update() {}
void Cleaner::OnDoneWash(Engine::Component* /*sender*/, const std::any& /*payload*/) {}
