#pragma once

#include <string>

#include "engine/Core/Ref.h"
#include "engine/Render/Sprite.h"
#include "engine/Tween/Tween.h"
#include "game/Canvas/SingletonUI.h"

namespace Engine {
class GameObject;
class Transform;
namespace UI {
class Button;
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace UI
}  // namespace Engine

namespace Halvek::UIManager {
class PopupAnimatorController;
}

class Cleaner;
class PlayerInput;
class Stars;

// The screen over the turntable while a level is played: the level number, the progress bar of
// how clean the item is, the star row, the percentage, the zoom slider, the rotate toggle, the
// replay, settings and next-level buttons, the rock and gift hints, the touch panel that feeds
// the gun and a click-blocking overlay. Registry name GameplayMenu. Main thread only.
class GameplayMenu : public Halvek::UIManager::SingletonUI<GameplayMenu> {
public:
    // --- Set in the template ---
    Engine::Ref<Halvek::UIManager::PopupAnimatorController> popupAnimatorController;
    Engine::Ref<Engine::GameObject> controlUIObject;
    Engine::Ref<Engine::GameObject> blockClickObj;
    Engine::Ref<Engine::GameObject> tutContent;
    Engine::Ref<Engine::GameObject> loadingAdsContent;
    Engine::Ref<Engine::UI::Text> perfectScoreText;
    Engine::Ref<Engine::GameObject> perfectScoreAnim;
    Engine::Ref<Engine::UI::Text> currentLevel;
    Engine::Ref<Engine::GameObject> zoomRotateContent;
    Engine::Ref<Stars> progressStars;
    Engine::Ref<Engine::UI::Slider> zoomSlider;
    Engine::Ref<Engine::GameObject> dragHammerContent;
    Engine::Ref<Engine::GameObject> tapGiftContent;
    Engine::Ref<Engine::UI::Text> tutTxt;
    Engine::Ref<PlayerInput> playerInput;
    Engine::Ref<Engine::UI::Image> rotateImg;
    Engine::SpriteRef rotateOn;
    Engine::SpriteRef rotateOff;
    Engine::Ref<Engine::UI::Image> progressImage;
    Engine::Ref<Engine::UI::Button> nextLevelButton;
    Engine::Ref<Engine::UI::Button> replayButton;
    Engine::Ref<Engine::UI::Button> settingButton;
    Engine::Ref<Engine::UI::Button> rotateButton;
    Engine::Ref<Engine::UI::Text> progressTestTxt;
    Engine::Ref<Engine::Transform> progressStartPos;
    Engine::Ref<Engine::Transform> progressEndPos;
    Engine::Ref<Engine::Transform> progressMask;
    Engine::Ref<Engine::GameObject> fixedJoystick;

    // --- State ---
    float animationSpeed = 1.0f;
    float xPos = 0.0f;
    Engine::Ref<Cleaner> cleaner;
    float perfectClean = 0.0f;
    bool pushHome = true;
    Engine::Ref<Engine::GameObject> itemCollected;

    Engine::GameObject* Joystick() const { return fixedJoystick.Get(); }

    void SetupStart();
    void UpdateCleanStatus(float value);
    void GameOver(int totalStars);
    // Start of a foam level's water pass: the progress starts again from empty.
    void SetupNextStep();
    void OpenBonusContent(bool active, bool resetAll);
    void AutoRotate();
    void Reload();
    void SettingBtnClick();
    void NextLevelClick();
    void ShowAdsIngame(const std::string& location);
    void CloseClick(bool pushHome, Engine::GameObject* itemCollected);
    void EventEndAnimClosePopup();
    void ActiveBlockClick(bool value);
    void InputActive(bool active);
    void SetActiveTut(bool active);
    void ActiveControlUIObject(bool value);
    void SetActiveStarContent(bool active);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};
