#pragma once

#include <functional>

#include "engine/Animation/Animator.h"
#include "engine/Core/Delegate.h"
#include "game/Canvas/PopupAnimatorController.h"

// The close of the home side's popups: the shared clips end by raising the screen's own
// "EventEndAnimClosePopup" on its animator.
namespace PopupClose {

// Runs `onEnd` when the popup's close clip ends (registered on its animator).
inline void OnClipEnd(PopupAnimatorController* popup, Engine::Action onEnd) {
    if (popup) {
        if (Engine::Animator* animator = popup->animator.Get()) {
            animator->AddEventHandler("EventEndAnimClosePopup", std::move(onEnd));
        }
    }
}

// Plays the close clip; without an animation the close ends at once.
inline void Play(PopupAnimatorController* popup, const std::function<void()>& endNow) {
    if (popup && popup->animator) {
        popup->CloseAnimator();
    } else {
        endNow();
    }
}

}  // namespace PopupClose
