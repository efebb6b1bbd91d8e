/*
 * Answers press and release with two short opposing scale tweens, 0.05 s down and 0.1 s back, plus
 * a click on press if the audio manager exists.
 */
#include "game/Canvas/ButtonScaler.h"

#include "engine/Tween/Tween.h"
#include "game/Audio/AudioManager.h"
#include "game/Audio/eAudioName.h"

void ButtonScaler::OnPointerDown(Engine::UI::PointerEventData& /*eventData*/) {
    if (useScaleEffect) {
        // Stops a release tween still running, which would otherwise pull the scale the other way.
        Engine::Tween::Kill(transform());
        Engine::Tween::Scale(transform(), endScale, 0.05f)
            .SetEase(Engine::Ease::Linear)
            .SetRealTime();
    }
    if (useAudio && Halvek::Audio::AudioManager::IsInstanceValid()) {
        Halvek::Audio::AudioManager::Instance()->Shot(Halvek::Audio::eSoundName::ButtonClick, 1.0f);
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
