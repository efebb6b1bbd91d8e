/*
 * Converts linear volumes to decibels and writes them to the mixer's parameters, at once or as a
 * fade. Both ways end in SetLevel, the one place that writes to the mixer. Each parameter has its
 * own fade routine, so master and music can fade side by side.
 */
#include "game/Audio/MixerAudioManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Audio/AudioMixer.h"
#include "engine/Audio/Decibels.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"

namespace Halvek::Audio {

namespace {

Engine::Routine FadeRoutine(MixerAudioManager* self, std::string parameter, float from, float to,
                            float duration, std::function<void()> onDone,
                            void (*set)(MixerAudioManager*, const std::string&, float)) {
    float elapsed = 0.0f;
    while (elapsed < duration) {
        co_await Engine::NextFrame();
        elapsed += Engine::Time::deltaTime();
        // The blend is linear in decibels, not in loudness: from -80 to 0 dB over 2 s, the level
        // after 1 s is -40 dB, an amplitude of 0.01.
        const float t = std::min(elapsed / duration, 1.0f);
        set(self, parameter, from + (to - from) * t);
    }
    set(self, parameter, to);
    if (onDone) {
        onDone();
    }
}

}  // namespace

float MixerAudioManager::VolumeToDecibels(float volume) {
    // The logarithm of 0 is minus infinity, so 0 is replaced by 0.0001: 20 * -4 gives -80 dB. A
    // volume of 0.1 gives -20 dB.
    const float clamped = volume > 1.0f ? 1.0f : (volume <= 0.0f ? 0.0001f : volume);
    return 20.0f * std::log10(clamped);
}

void MixerAudioManager::SetLevel(const std::string& parameter, float decibels) {
    if (!masterMixer) {
        Engine::Log::Warning("MixerAudioManager has no mixer for {}", parameter);
        return;
    }
    masterMixer->SetFloat(parameter, decibels);
}

float MixerAudioManager::Level(const std::string& parameter) const {
    // Preset so that the silent level is returned when nothing is read from a mixer.
    float decibels = Engine::kSilenceDecibels;
    if (masterMixer) {
        masterMixer->GetFloat(parameter, decibels);
    }
    return decibels;
}

void MixerAudioManager::ChangeMasterVolume(float value) {
    SetLevel(masterMixerGroupName, VolumeToDecibels(value));
}
void MixerAudioManager::ChangeMusicVolume(float value) {
    SetLevel(musicMixerGroupName, VolumeToDecibels(value));
}
void MixerAudioManager::ChangeSFXVolume(float value) {
    SetLevel(soundFXMixerGroupName, VolumeToDecibels(value));
}

void MixerAudioManager::FadeMasterVolume(float value, float duration,
                                         std::function<void()> onDone) {
    Fade(masterMixerGroupName, value, duration, std::move(onDone));
}
void MixerAudioManager::FadeMusicVolume(float value, float duration, std::function<void()> onDone) {
    Fade(musicMixerGroupName, value, duration, std::move(onDone));
}

void MixerAudioManager::Fade(const std::string& parameter, float value, float duration,
                             std::function<void()> onDone) {
    // The parameter is part of the name, so StopRoutine ends only a fade of this parameter.
    const std::string routineName = "Fade" + parameter;
    StopRoutine(routineName);
    const float target = VolumeToDecibels(value);
    if (duration <= 0.0f) {
        SetLevel(parameter, target);
        if (onDone) {
            onDone();
        }
        return;
    }
    // SetLevel is private and FadeRoutine a free function; the lambda, written inside a member,
    // has the access and passes it on as a plain function pointer.
    StartRoutine(FadeRoutine(this, parameter, Level(parameter), target, duration, std::move(onDone),
                             [](MixerAudioManager* self, const std::string& name, float level) {
                                 self->SetLevel(name, level);
                             }),
                 routineName);
}

}  // namespace Halvek::Audio
