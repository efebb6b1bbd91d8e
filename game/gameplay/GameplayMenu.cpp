/*
 * Drives the in-level screen: the cleaning bar with its percent and stars, the hints, the zoom and
 * rotate controls, and the buttons that restart, finish or leave a level. Each time the screen is
 * enabled it subscribes to the static events of the cleaner, the level and the gun, resets its
 * widgets and then starts play. Cleaner reports arrive in UpdateCleanStatus, which sets a target
 * for the bar's mask; Update moves the mask there over the following frames. Closing runs through
 * the popup animator, whose end callback pops the screen and may push the home menu.
 */
#include "game/gameplay/GameplayMenu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Slider.h"
#include "engine/UI/Text.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Canvas/LocalizedText.h"
#include "game/Canvas/PopupAnimatorController.h"
#include "game/Canvas/SceneLoadManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/analytics/TrackingManager.h"
#include "game/config/GameConfig.h"
#include "game/gameplay/Cleaner.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/PlayerInput.h"
#include "game/gameplay/Stars.h"
#include "game/home/HomeManager.h"

using Engine::Action;
using Halvek::UIManager::CanvasManager;

namespace {

// Texts: keys of the string tables.
constexpr const char* kLevelText = "common.level";  // "LEVEL {0}"
constexpr const char* kTapGiftText = "level.tap_gift";

// The bar's mask moves at this many canvas units per second, linear.
constexpr float kBarSpeed = 500.0f;
// The mask's reset x on a 1080-unit-wide canvas: the bar's empty end (the bar is 620 units wide
// and centred, so it starts 230 units from the canvas's left edge on every phone).
constexpr float kMaskResetCanvasX = 230.0f;
// The next-level button appears from this share of the bar.
constexpr float kNextLevelShare = 0.6f;

GameManager* Level() {
    return GameManager::TryInstance();
}

CanvasManager* Registry() {
    return CanvasManager::TryInstance();
}

// Zero-based. Without GameData this also yields 0, which the callers cannot tell from the first
// level.
int CurrentLevelIndex() {
    return GameData::IsInstanceValid() ? GameData::Instance()->CurrentLevel() : 0;
}

// A missing record counts as a level without a rock, so callers may pass the result of
// LevelRecord() unchecked.
bool IsRockLevel(const ItemCollectionInfo* record) {
    return record && record->rockType != RockType::None;
}

// An unset or dead reference is skipped, so a widget missing from the scene costs only that
// widget.
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* target = object.Get()) {
        target->SetActive(active);
    }
}

// Switches the whole game object that carries the component, children included, not just the
// component.
template <class C>
void SetOwnerActive(const Engine::Ref<C>& component, bool active) {
    if (C* target = component.Get()) {
        target->gameObject()->SetActive(active);
    }
}

// World units (screen pixels) per canvas unit at the element.
float CanvasScale(const Engine::Transform* element) {
    // Falls back to 1 outside a canvas. At a scale of 1.5, the bar's 500 units per second become
    // 750 pixels per second.
    auto* canvas = element->gameObject()->GetComponentInParent<Engine::UI::Canvas>();
    return canvas ? canvas->scaleFactor() : 1.0f;
}

}  // namespace

void GameplayMenu::Awake() {
    SingletonUI::Awake();
}

// The widget listeners are added here rather than in OnEnable, which runs again on every re-enable
// and would add each of them once more.
void GameplayMenu::Start() {
    if (Engine::UI::Button* button = nextLevelButton.Get()) {
        button->onClick.Add(Action::Bind(this, &GameplayMenu::NextLevelClick));
    }
    if (Engine::UI::Button* button = replayButton.Get()) {
        button->onClick.Add(Action::Bind(this, &GameplayMenu::Reload));
    }
    if (Engine::UI::Button* button = settingButton.Get()) {
        button->onClick.Add(Action::Bind(this, &GameplayMenu::SettingBtnClick));
    }
    if (Engine::UI::Button* button = rotateButton.Get()) {
        button->onClick.Add(Action::Bind(this, &GameplayMenu::AutoRotate));
    }
    if (Engine::UI::Slider* slider = zoomSlider.Get()) {
        // The level is looked up at each change, so no pointer to a GameManager is kept and a move
        // of the slider without a level does nothing.
        slider->onValueChanged.Add(Engine::Callback<void(float)>::WithTarget(this, [](float value) {
            if (GameManager* level = Level()) {
                level->ZoomTarget(value);
            }
        }));
    }
    if (PopupAnimatorController* popup = popupAnimatorController.Get()) {
        popup->SetEventEndAnimClosePopup(Action::Bind(this, &GameplayMenu::EventEndAnimClosePopup));
    }
}

void GameplayMenu::OnEnable() {
    // A second copy destroys itself in Awake; it must not start the level again meanwhile.
    if (Instance() != this) {
        return;
    }
    cleaner = Engine::Ref<Cleaner>(Cleaner::TryInstance());
    // These events are static and outlive the screen, so every Add here needs its matching Remove
    // in OnDisable, with the same object and method.
    Cleaner::OnClean.Add(
        Engine::Callback<void(float)>::Bind(this, &GameplayMenu::UpdateCleanStatus));
    GameManager::OnGameOver.Add(Engine::Callback<void(int)>::Bind(this, &GameplayMenu::GameOver));
    PlayerController::OnPerfectChange.Add(
        Engine::Callback<void(bool)>::Bind(this, &GameplayMenu::OnPerfectChange));

    // The reset comes before PlayGame and SetupEggLevel, so it cannot clear anything they switch
    // on.
    SetupStart();
    // Default for a close that does not pass through CloseClick: the home menu follows. CloseClick
    // overwrites it.
    pushHome = true;
    GameManager* level = Level();
    if (level && level->playOnStart) {
        level->PlayGame();
    }
    if (PopupAnimatorController* popup = popupAnimatorController.Get()) {
        popup->OpenAnimator();
    }
    if (level && IsRockLevel(GameManager::LevelRecord())) {
        level->SetupEggLevel();
    }
}

void GameplayMenu::OnDisable() {
    Cleaner::OnClean.Remove(
        Engine::Callback<void(float)>::Bind(this, &GameplayMenu::UpdateCleanStatus));
    GameManager::OnGameOver.Remove(
        Engine::Callback<void(int)>::Bind(this, &GameplayMenu::GameOver));
    PlayerController::OnPerfectChange.Remove(
        Engine::Callback<void(bool)>::Bind(this, &GameplayMenu::OnPerfectChange));
}

void GameplayMenu::Update() {
    StepMask();
    if (Engine::UI::Text* text = progressTestTxt.Get()) {
        text->SetText(fmt::format("{}", Cleaner::CleanLevel()));
    }
    // The screen's hint goes with the level's: the first touch hides that one (the gun's rule).
    if (Engine::GameObject* hint = tutContent.Get(); hint && hint->activeSelf()) {
        GameManager* level = Level();
        Engine::GameObject* levelHint = level ? level->tutContent.Get() : nullptr;
        if (levelHint && !levelHint->activeSelf()) {
            hint->SetActive(false);
        }
    }
}

void GameplayMenu::SetupStart() {
    const ItemCollectionInfo* record = GameManager::LevelRecord();
    GameManager* level = Level();

    // The slider's 0 stands for the item's scale at set-up, so a new level does not inherit the
    // zoom of the last one.
    if (Engine::UI::Slider* slider = zoomSlider.Get()) {
        slider->SetValue(0.0f);
    }
    if (level) {
        level->AutoRotate(AutoRotateStatus::On);
    }
    if (Engine::UI::Image* icon = rotateImg.Get()) {
        icon->SetSprite(rotateOn);
    }
    SetOwnerActive(nextLevelButton, false);

    // Without a record the stars are shown. On a foam level they stay hidden until SetupNextStep
    // brings them back for the water pass.
    const bool starsHidden =
        record && (IsRockLevel(record) || record->isSpecialLevel || record->isFoamLevel);
    SetActiveStarContent(!starsHidden);
    if (!starsHidden) {
        if (Stars* row = progressStars.Get()) {
            row->Hide();
        }
    }

    if (Engine::UI::Text* text = currentLevel.Get()) {
        // The index counts from 0 and the label from 1, so index 4 reads as level 5.
        Localize(text, kLevelText, {std::to_string(CurrentLevelIndex() + 1)});
    }
    // The readout starts with the bar, empty (until the cleaner's first report).
    if (Engine::UI::Text* text = perfectScoreText.Get()) {
        text->SetText("0%");
    }

    perfectClean = 0.0f;
    OpenBonusContent(false, true);
    ActiveBlockClick(false);
    SetActiveTut(CurrentLevelIndex() == 0);

    if (Engine::Transform* mask = progressMask.Get()) {
        // The pending move is dropped first, or the next StepMask would carry the mask on towards
        // the old target. ResetMask then sets x, and the start marker, when there is one,
        // overrides the whole position. Copying a local position lands on the marker only while
        // both share the same parent space.
        StopMask();
        ResetMask();
        if (Engine::Transform* start = progressStartPos.Get()) {
            mask->SetLocalPosition(start->localPosition());
        }
    }
}

// Takes the cleaner's raw value and turns it into a share p between 0 and 1, which feeds the bar,
// the next-level button and the percent text.
void GameplayMenu::UpdateCleanStatus(float value) {
    const ItemCollectionInfo* record = GameManager::LevelRecord();
    const float p = std::clamp(Cleaner::CleanLevelFor(value), 0.0f, 1.0f);

    if (Engine::Transform* start = progressStartPos.Get(); start && progressEndPos) {
        const float startX = start->position().x;
        // World x of the share between the two markers. With markers at 230 and 850, p = 0.5 gives
        // 230 + 0.5 * 620 = 540. The absolute distance makes the bar grow to the right whichever
        // marker is further left.
        xPos = startX + p * std::abs(progressEndPos->position().x - startX);
        MoveMaskTo(xPos);
    }

    PlayerController* gun = PlayerController::TryInstance();
    const bool foamGun = gun && gun->IsFoamGun();
    // The button is only ever switched on here; SetupStart hides it again. Once p has reached 0.6,
    // a later report of 0.55 leaves it visible. With the foam gun it is held back, since the water
    // pass is still to come.
    if (!IsRockLevel(record) && p >= kNextLevelShare && !(record && record->isSpecialLevel) &&
        !foamGun) {
        SetOwnerActive(nextLevelButton, true);
    }

    if (Stars* row = progressStars.Get()) {
        row->Show(GameManager::Stars());
    }

    if (Engine::UI::Text* text = perfectScoreText.Get()) {
        // The float sum lands a hair under whole percents (1 - 0.8 + 0.5 is 0.69999999), which
        // plain truncation would show as 69.
        const int percent = static_cast<int>(std::floor(p * 100.0f + 1e-3f));
        text->SetText(std::to_string(percent) + "%");
    }
}

// Fills the bar to its end whatever share was really cleaned, as when the next-level button ends
// the level at 60%. The percent text keeps its last value.
void GameplayMenu::GameOver(int /*totalStars*/) {
    if (Engine::Transform* end = progressEndPos.Get()) {
        MoveMaskTo(end->position().x);
    }
}

void GameplayMenu::SetupNextStep() {
    // The cleaner has started the water pass from 0 already.
    StopMask();
    ResetMask();
    if (Engine::UI::Text* text = perfectScoreText.Get()) {
        text->SetText("0%");
    }
    if (Stars* row = progressStars.Get()) {
        row->Hide();
    }
    SetActiveStarContent(true);
}

// With resetAll the active argument is ignored and play controls come back. Without it, active =
// false only hides the bonus hint; input and the zoom and rotate controls stay as they were, so a
// full reset is what restores them.
void GameplayMenu::OpenBonusContent(bool active, bool resetAll) {
    if (resetAll) {
        SetActive(dragHammerContent, false);
        SetActive(tapGiftContent, false);
        InputActive(true);
        SetActive(zoomRotateContent, true);
        return;
    }
    if (active) {
        InputActive(false);
        SetActive(zoomRotateContent, false);
    }
    if (IsRockLevel(GameManager::LevelRecord())) {
        SetActive(tapGiftContent, false);
        SetActive(dragHammerContent, active);
    } else {
        SetActive(tapGiftContent, active);
        SetActive(dragHammerContent, false);
        if (Engine::UI::Text* text = tutTxt.Get()) {
            Localize(text, kTapGiftText);
        }
    }
}

void GameplayMenu::AutoRotate() {
    GameManager* level = Level();
    if (!level) {
        return;
    }
    // Must come before the icon is chosen: the sprite is read back from the podium's own flag, so
    // it shows the state after this request instead of a guess kept here.
    level->AutoRotate(AutoRotateStatus::Auto);
    PlayerMovement* podium = level->Podium();
    Engine::UI::Image* icon = rotateImg.Get();
    if (podium && icon) {
        icon->SetSprite(podium->GetAutoRotate() ? rotateOn : rotateOff);
    }
}

void GameplayMenu::Reload() {
    // The level opens directly when the reloaded scene starts.
    HomeManager::startGame = true;
    if (!SceneLoadManager::IsInstanceValid()) {
        Engine::Log::Warning("GameplayMenu: no scene loader, the level is not reloaded");
        return;
    }
    SceneLoadManager::Instance()->LoadSceneGamePlay(true);
}

void GameplayMenu::SettingBtnClick() {
    if (CanvasManager* registry = Registry()) {
        registry->Push(eUIName::Setting, {false});
    }
}

void GameplayMenu::NextLevelClick() {
    // GameOver leaves the level advance to the later Victory, so the event below still reports the
    // level being finished. Its index is zero-based: the level labelled 5 is sent as 4.
    if (GameManager* level = Level()) {
        level->GameOver();
    }
    if (Halvek::Analytics::TrackingManager::IsInstanceValid()) {
        Halvek::Analytics::TrackingManager::Instance()->TrackEvent(
            "Lv_next", {{"current_level", std::to_string(CurrentLevelIndex())},
                        {"level_star", std::to_string(GameManager::Stars())}});
    }
}

void GameplayMenu::ShowAdsIngame(const std::string& /*location*/) {
    if (CanvasManager* registry = Registry()) {
        registry->Push(eUIName::BreakAdsPopup);
    }
}

// Both values are stored before the animation starts, because EventEndAnimClosePopup reads them
// when it ends. Without an animator that step is run at once, so the screen still closes.
void GameplayMenu::CloseClick(bool pushHomeAfter, Engine::GameObject* item) {
    pushHome = pushHomeAfter;
    itemCollected = Engine::Ref<Engine::GameObject>(item);
    if (PopupAnimatorController* popup = popupAnimatorController.Get()) {
        popup->CloseAnimator();
    } else {
        EventEndAnimClosePopup();
    }
}

// Second half of closing. The screen pops itself first and pushes the home menu afterwards,
// handing over the item from CloseClick, which may be null.
void GameplayMenu::EventEndAnimClosePopup() {
    Pop();
    if (Engine::Transform* mask = progressMask.Get()) {
        StopMask();
        if (Engine::Transform* start = progressStartPos.Get()) {
            mask->SetLocalPosition(start->localPosition());
        }
    }
    if (pushHome) {
        if (CanvasManager* registry = Registry()) {
            registry->Push(eUIName::HomeMenu, {true, itemCollected.Get()});
        }
    }
}

void GameplayMenu::ActiveBlockClick(bool value) {
    SetActive(blockClickObj, value);
}

void GameplayMenu::InputActive(bool active) {
    SetOwnerActive(playerInput, active);
}

// Both hints are switched together because Update hides the screen's hint as soon as it finds the
// level's one inactive. Showing only the screen's hint would last until the next Update.
void GameplayMenu::SetActiveTut(bool active) {
    SetActive(tutContent, active);
    if (GameManager* level = Level()) {
        SetActive(level->tutContent, active);
    }
}

void GameplayMenu::ActiveControlUIObject(bool value) {
    SetActive(controlUIObject, value);
}

void GameplayMenu::SetActiveStarContent(bool active) {
    SetOwnerActive(progressStars, active);
}

void GameplayMenu::OnPerfectChange(bool /*perfect*/) {
    // The perfect flag has no readout on this screen.
}

// Takes a world x, not a canvas one. It only records the target, and a newer call replaces it
// mid-move; without a mask nothing is marked as moving.
void GameplayMenu::MoveMaskTo(float worldX) {
    maskTargetX_ = worldX;
    maskMoving_ = progressMask.Get() != nullptr;
}

void GameplayMenu::StopMask() {
    maskMoving_ = false;
}

void GameplayMenu::StepMask() {
    Engine::Transform* mask = progressMask.Get();
    if (!maskMoving_ || !mask) {
        return;
    }
    glm::vec3 position = mask->position();
    // Distance for this frame in pixels. At scale 1 and 0.02 s it is 10, so a gap of 310 closes in
    // 31 frames.
    const float step = kBarSpeed * CanvasScale(mask) * Engine::Time::deltaTime();
    const float gap = maskTargetX_ - position.x;
    // The last step snaps to the target, so the mask neither overshoots nor swings around it. This
    // also covers a gap of 0.
    if (std::abs(gap) <= step) {
        position.x = maskTargetX_;
        maskMoving_ = false;
    } else {
        position.x += std::copysign(step, gap);
    }
    mask->SetPosition(position);
}

void GameplayMenu::ResetMask() {
    Engine::Transform* mask = progressMask.Get();
    if (!mask) {
        return;
    }
    // The design's x 230 is in canvas units from the canvas's left edge; ours is laid out in the
    // same units, so the reset lands on the bar's empty end at every screen size.
    float worldX = kMaskResetCanvasX;
    auto* canvas = mask->gameObject()->GetComponentInParent<Engine::UI::Canvas>();
    // The edge and the scale both come from the root canvas, so a nested canvas around the bar
    // does not shift the result. With the left edge at 0 and a scale of 0.5, x becomes 115.
    // Without a canvas the plain 230 is used.
    if (Engine::UI::Canvas* root = canvas ? canvas->rootCanvas() : nullptr) {
        worldX =
            root->rectTransform()->GetWorldCorners()[0].x + kMaskResetCanvasX * root->scaleFactor();
    }
    // Only x changes; the mask keeps its height and depth.
    glm::vec3 position = mask->position();
    position.x = worldX;
    mask->SetPosition(position);
}
