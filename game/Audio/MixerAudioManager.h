#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Core/Component.h"

namespace Engine {
class AudioMixer;
}

namespace Halvek::Audio {

// Applies the three volumes (0 to 1) to the mixer's exposed decibel parameters. Main thread only.
class MixerAudioManager : public Engine::Component {
public:
    std::shared_ptr<Engine::AudioMixer> masterMixer;
    std::string masterMixerGroupName = "Master";
    std::string musicMixerGroupName = "Music";
    std::string soundFXMixerGroupName = "SoundFX";

    // 20 log10 of the volume clamped to 0.0001..1: 1 gives 0 dB, 0.5 about -6.02 dB, 0 and
    // below the floor of -80 dB.
    static float VolumeToDecibels(float volume);

    // Set the parameter at once.
    void ChangeMasterVolume(float value);
    void ChangeMusicVolume(float value);
    void ChangeSFXVolume(float value);

    // Move the parameter from its current level to the target over `duration` seconds of game
    // time, linearly in decibels, then call `onDone` when given. A new fade of the same parameter
    // replaces one still running (whose callback is then not called).
    void FadeMasterVolume(float value, float duration, std::function<void()> onDone = {});
    void FadeMusicVolume(float value, float duration, std::function<void()> onDone = {});

    // The parameter's level now; -80 dB when the mixer or the parameter is missing.
    float Level(const std::string& parameter) const;

private:
    void SetLevel(const std::string& parameter, float decibels);
    void Fade(const std::string& parameter, float value, float duration,
              std::function<void()> onDone);
};

}  // namespace Halvek::Audio
