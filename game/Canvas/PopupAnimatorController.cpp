/*
 * Runs a popup's open and close animation as a small handshake with its animator. OpenAnimator and
 * CloseAnimator reset the machine and set the two flags; the clips then raise events that come
 * back to the handlers here, which toggle the tap blocker and run the owner's callbacks. The flags
 * live in the animator, so isOpen and isClosing read them from there.
 */
#include "game/Canvas/PopupAnimatorController.h"

#include "engine/Animation/Animator.h"
#include "engine/Core/Log.h"
#include "engine/Core/Ref.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/RectTransform.h"
#include "game/rewards/PlayerOptions.h"

using Engine::Action;

void PopupAnimatorController::Awake() {
    // An animator assigned beforehand is kept; the lookup on this object is the fallback.
    if (!animator) {
        animator = Engine::Ref<Engine::Animator>(GetComponent<Engine::Animator>());
    }
    Engine::Animator* machine = animator.Get();
    if (!machine) {
        Engine::Log::Warning("PopupAnimatorController on {} has no animator", name());
        return;
    }
    machine->AddEventHandler("StartEventAnimOpenPopup",
                             Action::Bind(this, &PopupAnimatorController::StartEventAnimOpenPopup));
    machine->AddEventHandler("EndEventAnimOpenPopup",
                             Action::Bind(this, &PopupAnimatorController::EndEventAnimOpenPopup));
    machine->AddEventHandler(
        "StartEventAnimClosePopup",
        Action::Bind(this, &PopupAnimatorController::StartEventAnimClosePopup));
    machine->AddEventHandler("EndEventAnimClosePopup",
                             Action::Bind(this, &PopupAnimatorController::EndEventAnimClosePopup));
}

void PopupAnimatorController::OnDisable() {
    // Being destroyed (a scene unloading): nothing will show it again, and its parts may be gone.
    if (!Engine::IsAlive(gameObject())) {
        return;
    }
    // Hidden while open: leave it in the closing state so the next show starts clean.
    if (!isClosing() && isOpen()) {
        // Once the flags are open = false and close = true, a further disable does nothing here.
        CloseAnimator();
    }
}

void PopupAnimatorController::ResetMachine() {
    if (Engine::Animator* machine = animator.Get()) {
        machine->Rebind();
        // A zero-length update applies the default pose at once, without advancing time, so no
        // frame shows the pose the last clip ended on.
        machine->Update(0.0f);
    }
}

void PopupAnimatorController::SetParameters(bool open, bool close) {
    if (Engine::Animator* machine = animator.Get()) {
        machine->SetBool(openBool, open);
        machine->SetBool(closeBool, close);
    }
}

void PopupAnimatorController::OpenAnimator() {
    // The reset comes before the flags, so the clip starts from the default pose even when another
    // one was cut short.
    ResetMachine();
    SetParameters(true, false);
}

void PopupAnimatorController::CloseAnimator() {
    ResetMachine();
    SetParameters(false, true);
}

// The flag belongs to the caller and is not cleared here, so the caller must reset it before the
// popup can be closed again. With a controller, `closed` is not called from here; the end of the
// closing clip is reported through eventEndAnimClosePopup.
void PopupAnimatorController::CloseOnce(PopupAnimatorController* popup, bool& closing,
                                        const Action& closed) {
    if (closing) {
        return;
    }
    // Set before anything is called, so a `closed` that leads back here returns at once.
    closing = true;
    if (popup) {
        popup->CloseAnimator();
    } else {
        closed();
    }
}

// Stays true after the opening clip has ended, since its end event leaves the flags alone; it
// turns false when closing starts.
bool PopupAnimatorController::isOpen() const {
    const Engine::Animator* machine = animator.Get();
    return machine && machine->GetBool(openBool);
}

bool PopupAnimatorController::isClosing() const {
    const Engine::Animator* machine = animator.Get();
    return machine && machine->GetBool(closeBool);
}

void PopupAnimatorController::Call(const Action& callback) {
    if (callback) {
        callback();
    }
}

void PopupAnimatorController::StartEventAnimOpenPopup() {
    Call(eventStartAnimOpenPopup);
    if (Engine::GameObject* block = blockClickObj.Get()) {
        block->SetActive(true);
    }
}

void PopupAnimatorController::EndEventAnimOpenPopup() {
    // The blocker goes off before the callback, so the callback finds the popup ready for taps.
    if (Engine::GameObject* block = blockClickObj.Get()) {
        block->SetActive(false);
    }
    Call(eventEndAnimOpenPopup);
}

void PopupAnimatorController::StartEventAnimClosePopup() {
    Call(eventStartAnimClosePopup);
    if (Engine::GameObject* block = blockClickObj.Get()) {
        block->SetActive(true);
    }
}

void PopupAnimatorController::EndEventAnimClosePopup() {
    // Unblocking first means a callback that hides the popup does not leave the blocker active for
    // the next show.
    if (Engine::GameObject* block = blockClickObj.Get()) {
        block->SetActive(false);
    }
    Call(eventEndAnimClosePopup);
    // Cleared after the callback, so isClosing() still reads true while the callback runs, unless
    // it changes the flags itself.
    SetParameters(false, false);
}

void PopupAnimatorController::SetEventStartAnimOpenPopup(Action callback) {
    eventStartAnimOpenPopup = std::move(callback);
}
void PopupAnimatorController::SetEventEndAnimOpenPopup(Action callback) {
    eventEndAnimOpenPopup = std::move(callback);
}
void PopupAnimatorController::SetEventStartAnimClosePopup(Action callback) {
    eventStartAnimClosePopup = std::move(callback);
}
void PopupAnimatorController::SetEventEndAnimClosePopup(Action callback) {
    eventEndAnimClosePopup = std::move(callback);
}

void PopupAnimatorController::SetEnableAnimator(bool value) {
    if (Engine::Animator* machine = animator.Get()) {
        machine->SetEnabled(value);
    }
}

void PopupAnimatorController::Shake(float duration, glm::vec2 strength, int vibratio,
                                    float randomness, Engine::Ease easeMove) {
    Engine::UI::RectTransform* rect = mainContentRect.Get();
    if (!rect) {
        return;
    }
    // The running shake is stopped before the panel is centred, or it would go on writing
    // positions. Centring each time keeps interrupted shakes from adding up to a lasting offset.
    // Both happen before the reduced-motion test, so a shake already under way ends too.
    Engine::Tween::Kill(rect);
    rect->SetAnchoredPosition({0.0f, 0.0f});
    if (PlayerOptions::ReducedMotion()) {
        return;  // the panel stays still
    }
    // The tween can outlast the panel, so its getter and setter hold a Ref and test it on each
    // call. SetTarget ties the tween to the rect, which is how the Kill above finds it next time.
    Engine::Ref<Engine::UI::RectTransform> target(rect);
    Engine::Tween::Shake(
        [target]() { return target ? target->anchoredPosition() : glm::vec2(0.0f); },
        [target](glm::vec2 value) {
            if (target) {
                target->SetAnchoredPosition(value);
            }
        },
        duration, strength, vibratio, randomness, true)
        .SetEase(easeMove)
        .SetTarget(rect);
}
