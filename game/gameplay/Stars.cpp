/*
 * Lights a row of stars through a coroutine, using the active state of the objects in starAnim as
 * the record of which stars are already lit. Show starts the coroutine when a star is still dark,
 * and OnEnable darkens the row again. The three arrays share one index, so slot i of each must
 * belong to the same star.
 */
#include "game/gameplay/Stars.h"

#include <algorithm>

#include "engine/Animation/Animator.h"
#include "engine/Core/GameObject.h"
#include "engine/Particles/ParticleSystem.h"
#include "game/Audio/AudioManager.h"
#include "game/gameplay/GameManager.h"
#include "game/home/VibrationManager.h"
#include "game/rewards/PlayerOptions.h"

namespace {

constexpr float kSoundDelay = 0.15f;  // seconds after the star lights

// A medium pulse unless the player switched vibration off.
void VibrateMedium() {
    Halvek::VibrationManager::Vibrate(Halvek::ImpactFeedbackStyle::Medium);
}

Halvek::Audio::eSoundName StarSound(int index) {
    using Halvek::Audio::eSoundName;
    switch (index) {
        case 0:
            return eSoundName::WinStar1;
        case 1:
            return eSoundName::WinStar2;
        default:
            return eSoundName::WinStar3;
    }
}

}  // namespace

void Stars::Show(int amount) {
    if (!gameObject()->activeInHierarchy()) {
        return;
    }
    // Keeps the index inside the arrays: 5 becomes 3, and a negative amount becomes 0, which
    // starts nothing.
    const int count = std::clamp(amount, 0, static_cast<int>(starAnim.size()));
    // The cleaner reports every frame it paints: start a sequence only when it has a star to do.
    for (int i = 0; i < count; ++i) {
        if (Engine::GameObject* star = starAnim[i].Get(); star && !star->activeSelf()) {
            StartRoutine(ShowRoutine(count));
            return;
        }
    }
}

// Resets the animators alone; the star objects stay active, so a later Show still counts them as
// lit until OnEnable runs.
void Stars::Hide() {
    for (const auto& animator : stars) {
        if (Engine::Animator* star = animator.Get()) {
            star->SetBool("isStart", false);
        }
    }
}

void Stars::OnEnable() {
    for (const auto& star : starAnim) {
        if (Engine::GameObject* object = star.Get()) {
            object->SetActive(false);
        }
    }
}

// Routines may overlap, so each star is checked again when its turn comes. With the default times
// and sound on, the first star animates at about 0.5 s and sounds at 0.65 s, when the second one
// is shown.
Engine::Routine Stars::ShowRoutine(int count) {
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* star = starAnim[i].Get();
        if (!star || star->activeSelf()) {
            continue;
        }
        // Shown at once, so the calls that come meanwhile (every paint) skip this star.
        star->SetActive(true);
        co_await Engine::Wait(waitTime);
        if (Engine::Animator* animator = stars[i].Get()) {
            animator->SetBool("isStart", true);
        }
        if (Engine::ParticleSystem* effect = starsVFX[i].Get();
            effect && !PlayerOptions::ReducedMotion()) {
            effect->Play();
        }
        VibrateMedium();
        if (GameManager::IsInstanceValid()) {
            GameManager::Instance()->EventOnStarCollected();
        }
        // This delay also holds back the next star; without sound the stars follow each other by
        // waitTime alone.
        if (isStarSFX) {
            co_await Engine::Wait(kSoundDelay);
            if (Halvek::Audio::AudioManager::IsInstanceValid()) {
                Halvek::Audio::AudioManager::Instance()->Shot(StarSound(i));
            }
        }
    }
}
