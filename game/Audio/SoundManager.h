#pragma once

#include <memory>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"

namespace Engine {
class AudioMixer;
class GameObject;
}  // namespace Engine

namespace Halvek::Audio {

// A stand-alone on/off switch: the preference "Sound" (absent counts as on) drives the
// `mainMixer` parameter "Volume" (0 dB on, -80 dB off) and which of the two marks is shown.
class SoundManager : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> soundOn;
    Engine::Ref<Engine::GameObject> soundOff;
    std::shared_ptr<Engine::AudioMixer> mainMixer;

    static bool Sound();
    // Writes the preference and sets the mixer level.
    void SetSoundValue(bool on);
    // Applies the preference to the mixer and the two marks (also run at Start).
    void SetSound();
    // For a button: flips the preference, then SetSound.
    void ChangeSound();

protected:
    void Start() override;

private:
    void ApplyLevel(bool on);
};

}  // namespace Halvek::Audio
