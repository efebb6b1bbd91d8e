/*
 * Takes the gift box from hidden to shown to opening. Show builds the box if needed and pops it
 * in; Open, reached by the popup's event or by a tap, fires the clip once, and the clip's events
 * play the sound and announce the end. Hide, also run on game start, returns to the hidden state.
 * opening_ stays set after the clip ends, until the next Show or Hide, which is what limits a
 * showing to one opening.
 */
#include "game/rewards/GiftBoxController.h"

#include "engine/Animation/Animator.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Physics.h"
#include "engine/Render/Camera.h"
#include "engine/Tween/Tween.h"
#include "game/Audio/AudioManager.h"
#include "game/gameplay/GameManager.h"

void GiftBoxController::Awake() {
    SingletonComponent::Awake();
    Adopt(box.Get());
}

void GiftBoxController::Adopt(Engine::GameObject* shown) {
    box = shown;
    if (!shown) {
        return;
    }
    if (Engine::Animator* clip = animator.Get()) {
        clip->AddEventHandler("EventStartOpen",
                              Engine::Action::Bind(this, &GiftBoxController::EventStartOpen));
        clip->AddEventHandler("EventEndOpen",
                              Engine::Action::Bind(this, &GiftBoxController::EventEndOpen));
    }
    // The scale must be read here, before Show sets it to zero for the pop-in; it is the size the
    // tween grows back to.
    shownScale_ = shown->transform()->localScale();
    shown->SetActive(false);
}

void GiftBoxController::OnEnable() {
    openListener_ = Halvek::EventCallback::Bind(this, &GiftBoxController::OnOpenGiftBox);
    Halvek::EventDispatcher::RegisterListener(Halvek::EventID::OpenGiftBox, openListener_);
    GameManager::OnGameStart += Engine::Action::Bind(this, &GiftBoxController::OnGameStart);
}

void GiftBoxController::OnDisable() {
    Halvek::EventDispatcher::RemoveListener(Halvek::EventID::OpenGiftBox, openListener_);
    // Bind is called anew with the same object and method, so removal depends on equal bindings
    // comparing equal.
    GameManager::OnGameStart -= Engine::Action::Bind(this, &GiftBoxController::OnGameStart);
}

void GiftBoxController::Show() {
    if (!box && buildBox) {
        // The builder is moved out and cleared before it runs, so it is used once even if it
        // returns no box.
        const auto build = std::move(buildBox);
        buildBox = {};
        Adopt(build(*this));
    }
    Engine::GameObject* shown = box.Get();
    if (!shown) {
        return;
    }
    opening_ = false;
    pressed_ = false;
    if (Engine::Animator* clip = animator.Get()) {
        clip->Rebind();
    }
    shown->SetActive(true);
    // A tween still running from an earlier showing would fight the new one over the scale.
    Engine::Tween::Kill(shown->transform());
    shown->transform()->SetLocalScale(glm::vec3(0.0f));
    Engine::Tween::Scale(shown->transform(), shownScale_, showSeconds)
        .SetEase(Engine::Ease::OutBack);
}

void GiftBoxController::Hide() {
    if (Engine::GameObject* shown = box.Get()) {
        Engine::Tween::Kill(shown->transform());
        shown->SetActive(false);
    }
    opening_ = false;
    pressed_ = false;
}

bool GiftBoxController::IsShown() const {
    const Engine::GameObject* shown = box.Get();
    return shown && shown->activeSelf();
}

void GiftBoxController::Open() {
    if (!IsShown() || opening_) {
        return;
    }
    opening_ = true;
    if (Engine::Animator* clip = animator.Get()) {
        clip->SetTrigger("open");
    } else {
        // Without an animator both events are raised by hand, in clip order, so whoever waits for
        // EndOpenGiftBox is still told.
        EventStartOpen();
        EventEndOpen();
    }
}

bool GiftBoxController::TapsOpen() const {
    const GameManager* flow = GameManager::TryInstance();
    return IsShown() && !opening_ && flow &&
           flow->gameplayStatus == GameManager::GamePlayState::victory && flow->SkinId() != 0;
}

void GiftBoxController::OnPointerDown(Engine::UI::PointerEventData& eventData) {
    // Records whether the press itself was allowed, so a press made before the box could open does
    // not become a tap on release.
    pressed_ = TapsOpen();
    if (pressed_) {
        tempPressPos = eventData.position;
    }
}

void GiftBoxController::OnPointerUp(Engine::UI::PointerEventData& eventData) {
    // From (100, 200) to (102, 202) is about 2.8 pixels, a tap; to (103, 202) is about 3.6, a
    // drag.
    const bool tap = pressed_ && glm::distance(eventData.position, tempPressPos) < kTapSlop;
    pressed_ = false;
    // Asked again because the box may have been opened or hidden between press and release.
    if (tap && TapsOpen()) {
        Open();
    }
}

bool GiftBoxController::IsUnder(glm::vec2 screenPoint) const {
    const Engine::Camera* camera = Engine::Camera::main();
    const Engine::GameObject* shown = box.Get();
    if (!camera || !shown || !shown->activeInHierarchy()) {
        return false;
    }
    const std::optional<Engine::RaycastHit> hit =
        Engine::Physics::Raycast(camera->ScreenPointToRay(screenPoint));
    // The collider may sit on a child of the box, so the hit is matched by ancestry instead of by
    // the object itself.
    return hit && hit->collider && hit->collider->transform()->IsChildOf(shown->transform());
}

void GiftBoxController::EventStartOpen() {
    if (Halvek::Audio::AudioManager::IsInstanceValid()) {
        Halvek::Audio::AudioManager::Instance()->Shot(Halvek::Audio::eSoundName::GiftOpen);
    }
}

void GiftBoxController::EventEndOpen() {
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::EndOpenGiftBox, this);
}

// Sender and payload are ignored; Open itself turns away a request while the box is hidden or
// already opening.
void GiftBoxController::OnOpenGiftBox(Engine::Component*, const std::any&) {
    Open();
}

void GiftBoxController::OnGameStart() {
    Hide();
}
