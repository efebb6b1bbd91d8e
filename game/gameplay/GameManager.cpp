#include "game/gameplay/GameManager.h"

// Placeholder bodies: each is replaced by its real implementation.
int GameManager::Stars() {
    return 0;
}
int GameManager::StarsFor(float /*cleanLevel*/) {
    return 0;
}
bool GameManager::CanCheckGameplay() const {
    return false;
}
const ItemCollectionInfo* GameManager::LevelRecord() const {
    return nullptr;
}
void GameManager::SetUpStart(bool /*setupCam*/) {}
void GameManager::PlayGame() {}
void GameManager::SetupEggLevel() {}
void GameManager::GameOver() {}
void GameManager::Victory() {}
void GameManager::EventOnStarCollected() {}
void GameManager::ZoomTarget(float /*value*/) {}
void GameManager::AutoRotate(AutoRotateStatus /*status*/) {}
void GameManager::ClearAllCrack() {}
void GameManager::SetActiveTut(bool /*active*/) {}
void GameManager::AddScore(int /*value*/) {}
void GameManager::CollectResources(Halvek::SaveData::eData /*kind*/, int /*amount*/) {}
PlayerMovement* GameManager::Podium() const {
    return nullptr;
}
void GameManager::Awake() {
    SingletonComponent::Awake();
}
void GameManager::Start() {}
void GameManager::OnDestroy() {}
