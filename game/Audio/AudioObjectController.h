#pragma once

#include <any>
#include <functional>
#include <memory>

#include "engine/Audio/AudioSource.h"
#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/Audio/eAudioName.h"

namespace Halvek::Audio {

// A per-object sound emitter on its own source: plays names through the audio service and
// follows the game's PauseGame / ContinueGame events. Without a source every operation logs
// "AudioSource is Null"; with a source that is not active and enabled nothing plays and
// "AudioSource is Disable" is logged. Main thread only.
class AudioObjectController : public Engine::Component {
public:
    // Set by the builder, or taken from this object at Start.
    Engine::Ref<Engine::AudioSource> audioSource;

    // Puts a clip of the name on the source at volume 1 (or `volume`) and plays it.
    void ShotAudioClip(eSoundName name);
    void ShotAudioClip(eSoundName name, float volume);
    // Plays a clip of the name once over what the source plays, keeping the source's clip.
    void ShotAudioClipNoAdd(eSoundName name);
    void ClearAudioClip();
    void StopAudioClip();
    void Play();
    void Pause();
    void UnPause();
    // Moves the source's volume linearly to `volume` (clamped to 0..1) over `fadeSpeed` seconds
    // of game time, replacing a fade in progress, then calls `onDone` when given.
    void FadeVolume(float volume, float fadeSpeed, std::function<void()> onDone = {});

    Engine::AudioSource* AudioSource() const { return audioSource.Get(); }
    bool Mute() const;
    void SetMute(bool mute);
    bool IsPlaying() const;
    bool Loop() const;
    void SetLoop(bool loop);
    float Volume() const;
    void SetVolume(float volume);
    float SpatialBlend() const;
    // Clamped to 0..1.
    void SetSpatialBlend(float blend);

    bool HaveAudioSource() const;
    bool CanControlAudioSource() const;
    void CheckAudioSourceStart();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnPauseGame(Engine::Component* sender, const std::any& payload);
    void OnContinueGame(Engine::Component* sender, const std::any& payload);
    Engine::Routine FadeRoutine(float from, float to, float duration, std::function<void()> onDone);

    bool subscribed_ = false;
};

}  // namespace Halvek::Audio
