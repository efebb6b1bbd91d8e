/*
 * Keeps an on/off sound setting in the preferences and mirrors it to the mixer level and to two
 * objects shown in turn; ChangeSound stores the inverse first, because SetSound reads the setting
 * back.
 */
#include "game/Audio/SoundManager.h"

#include "engine/Audio/AudioMixer.h"
#include "engine/Audio/Decibels.h"
#include "engine/Core/GameObject.h"
#include "engine/Storage/Prefs.h"

namespace Halvek::Audio {

namespace {
constexpr const char* kSoundKey = "Sound";
constexpr const char* kVolumeParameter = "Volume";
}  // namespace

bool SoundManager::Sound() {
    // A missing key reads as 1, so sound is on until it is switched off.
    return Engine::Prefs::GetInt(kSoundKey, 1) == 1;
}

void SoundManager::ApplyLevel(bool on) {
    if (mainMixer) {
        mainMixer->SetFloat(kVolumeParameter, on ? 0.0f : Engine::kSilenceDecibels);
    }
}

void SoundManager::SetSoundValue(bool on) {
    Engine::Prefs::SetInt(kSoundKey, on ? 1 : 0);
    ApplyLevel(on);
}

void SoundManager::SetSound() {
    const bool on = Sound();
    ApplyLevel(on);
    if (soundOn) {
        soundOn->SetActive(on);
    }
    if (soundOff) {
        soundOff->SetActive(!on);
    }
}

void SoundManager::ChangeSound() {
    SetSoundValue(!Sound());
    SetSound();
}

void SoundManager::Start() {
    SetSound();
}

}  // namespace Halvek::Audio
