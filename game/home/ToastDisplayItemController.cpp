/*
 * Plays one toast as a chain of tweens. ShowToast resets the object and starts the fade-in and the
 * rise together, the end of the rise calls FadeOut, and the end of that fade calls Done. The rise
 * outlasts the fade-in, 0.75 s against 0.5 s, and with a canvas group the whole run takes 0.75 + 2
 * + 1 = 3.75 s.
 */
#include "game/home/ToastDisplayItemController.h"
#include "game/Canvas/LocalizedText.h"

#include "engine/Core/GameObject.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"

using Engine::Tween;

void ToastDisplayItemController::SetToastText(const std::string& text) {
    // A key of the string tables shows in the current language; other texts as they are.
    LocalizeIfKey(toastText.Get(), text);
}

void ToastDisplayItemController::ShowToast(const std::string& text) {
    SetToastText(text);
    // Tweens left from an earlier message must go first, or their completion could end the new one
    // early.
    Tween::KillObject(gameObject());
    if (Engine::UI::RectTransform* rect = rectTransform.Get()) {
        Tween::Kill(rect);
        rect->SetAnchoredPosition(glm::vec2(0.0f));
    }
    Engine::UI::CanvasGroup* group = canvasGroup.Get();
    if (group) {
        group->SetAlpha(0.0f);
        Tween::Fade(group, 1.0f, kFadeInSeconds).SetEase(Engine::Ease::Linear);
    }
    Engine::UI::RectTransform* rect = rectTransform.Get();
    Tween rise = rect ? Tween::AnchorPosY(rect, kRiseHeight, kRiseSeconds)
                      : Tween::LocalMoveY(transform(), kRiseHeight, kRiseSeconds);
    rise.SetEase(Engine::Ease::OutBack)
        .OnComplete(Engine::Action::Bind(this, &ToastDisplayItemController::FadeOut));
}

void ToastDisplayItemController::FadeOut() {
    if (Engine::UI::CanvasGroup* group = canvasGroup.Get()) {
        Tween::Fade(group, 0.0f, kFadeOutSeconds)
            .SetEase(Engine::Ease::Linear)
            .SetDelay(kStaySeconds)
            .OnComplete(Engine::Action::Bind(this, &ToastDisplayItemController::Done));
    } else {
        // With no group to fade, the wait is 2 + 1 = 3 s, as long as the delayed fade would take.
        Disable(kStaySeconds + kFadeOutSeconds);
    }
}

void ToastDisplayItemController::Done() {
    ResetToParrent();
    Disable();
}

void ToastDisplayItemController::OnDisable() {
    BasePooling::OnDisable();
    // Stops a pending completion from running FadeOut or Done on a toast that is already disabled
    // or in use again.
    Tween::KillObject(gameObject());
    if (Engine::UI::RectTransform* rect = rectTransform.Get()) {
        Tween::Kill(rect);
    }
}
