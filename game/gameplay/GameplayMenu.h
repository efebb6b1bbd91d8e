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

class Cleaner;
class PopupAnimatorController;
class PlayerInput;
class Stars;

// The screen over the turntable while a level is played: the level number, the progress bar of
// how clean the item is, the star row, the percentage, the zoom slider, the rotate toggle, the
// replay, settings and next-level buttons, the rock and gift hints, the touch panel that feeds
// the gun and a click-blocking overlay. Registry name GameplayMenu. Main thread only.
class GameplayMenu : public Halvek::UIManager::SingletonUI<GameplayMenu> {
public:
    // --- Set in the template ---
    Engine::Ref<PopupAnimatorController> popupAnimatorController;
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

    // Every opening: zoom 0, the turntable turning, the next-level button hidden, the star row
    // (hidden on rock, special and foam levels), "LEVEL n", hints reset, no overlay, the
    // first-level hint on level index 0 only, and the bar empty.
    void SetupStart();
    // On each Cleaner::OnClean with the clean fraction: the bar's share p = clamp(1 -
    // cleanPercent + value, 0, 1) drives the mask (500 canvas units per second), the percentage
    // "NN%", the stars, and from p >= 0.6 the next-level button (not on rock or special levels,
    // nor while the foam gun is out; once shown it stays until the next SetupStart).
    void UpdateCleanStatus(float value);
    // On GameManager::OnGameOver: the bar fills.
    void GameOver(int totalStars);
    // Start of a foam level's water pass: the progress starts again from empty.
    void SetupNextStep();
    // resetAll: hints hidden, touch panel and zoom/rotate shown. Otherwise `active` hides the
    // touch panel and zoom/rotate, and shows the hammer hint (rock levels) or the gift hint.
    void OpenBonusContent(bool active, bool resetAll);
    // The rotate button: toggles the turntable and shows the matching icon.
    void AutoRotate();
    // The replay button: the level opens again through a reload of GamePlay.
    void Reload();
    void SettingBtnClick();
    // The next-level button: the level flow's GameOver, then the "Lv_next" event.
    void NextLevelClick();
    void ShowAdsIngame(const std::string& location);
    // Plays the close animation; at its end the screen hides and, with `pushHome`, the home
    // screen opens with (true, itemCollected).
    void CloseClick(bool pushHome, Engine::GameObject* itemCollected);
    void EventEndAnimClosePopup();
    // The overlay that swallows every touch on the screen.
    void ActiveBlockClick(bool value);
    // The touch panel that feeds the gun.
    void InputActive(bool active);
    // The first-level hint: the screen's own and the level flow's (GameManager::tutContent).
    // The screen's one also goes once the level flow's is hidden (at the first touch).
    void SetActiveTut(bool active);
    void ActiveControlUIObject(bool value);
    void SetActiveStarContent(bool active);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnPerfectChange(bool perfect);
    // Sets where the mask's world x heads: it moves there at the bar's speed, linear, on game
    // time (a new target takes over from the current place at once, as the cleaner reports
    // every frame it paints).
    void MoveMaskTo(float worldX);
    void StopMask();
    void StepMask();
    // Puts the mask at the bar's empty end (keeps y and z).
    void ResetMask();

    float maskTargetX_ = 0.0f;
    bool maskMoving_ = false;
};
