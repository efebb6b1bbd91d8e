#include "game/gameplay/GameplayMenu.h"

// Placeholder bodies: each is replaced by its real implementation.
void GameplayMenu::SetupStart() {}
void GameplayMenu::UpdateCleanStatus(float /*value*/) {}
void GameplayMenu::GameOver(int /*totalStars*/) {}
void GameplayMenu::SetupNextStep() {}
void GameplayMenu::OpenBonusContent(bool /*active*/, bool /*resetAll*/) {}
void GameplayMenu::AutoRotate() {}
void GameplayMenu::Reload() {}
void GameplayMenu::SettingBtnClick() {}
void GameplayMenu::NextLevelClick() {}
void GameplayMenu::ShowAdsIngame(const std::string& /*location*/) {}
void GameplayMenu::CloseClick(bool /*pushHome*/, Engine::GameObject* /*itemCollected*/) {}
void GameplayMenu::EventEndAnimClosePopup() {}
void GameplayMenu::ActiveBlockClick(bool /*value*/) {}
void GameplayMenu::InputActive(bool /*active*/) {}
void GameplayMenu::SetActiveTut(bool /*active*/) {}
void GameplayMenu::ActiveControlUIObject(bool /*value*/) {}
void GameplayMenu::SetActiveStarContent(bool /*active*/) {}
void GameplayMenu::Awake() {
    SingletonUI::Awake();
}
void GameplayMenu::Start() {}
void GameplayMenu::OnEnable() {}
void GameplayMenu::OnDisable() {}
void GameplayMenu::Update() {}
