#include "game/Canvas/ButtonScaler.h"

#include "engine/Tween/Tween.h"
#include "game/Canvas/CanvasServiceHooks.h"

void ButtonScaler::OnPointerDown(Engine::UI::PointerEventData& /*eventData*/) {
    if (useScaleEffect) {
        Engine::Tween::Kill(transform());
        Engine::Tween::Scale(transform(), endScale, 0.05f)
            .SetEase(Engine::Ease::Linear)
            .SetRealTime();
    }
    if (useAudio) {
        CallHook(CanvasServiceHooks::buttonClick);
    }
}

void ButtonScaler::OnPointerUp(Engine::UI::PointerEventData& /*eventData*/) {
    if (useScaleEffect) {
        Engine::Tween::Kill(transform());
        Engine::Tween::Scale(transform(), startScale, 0.1f)
            .SetEase(Engine::Ease::Linear)
            .SetRealTime();
    }
}
