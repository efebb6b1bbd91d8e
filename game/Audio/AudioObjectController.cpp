/*
 * Drives one audio source on behalf of a game object, asking AudioManager only for the clip and
 * playing it locally. Start subscribes to the pause and continue events and finds a source if none
 * was assigned; OnDestroy undoes the subscription. Calls that start a named sound need an active,
 * enabled source, whereas the plain controls need only an existing one. Volume fades run as a
 * single named routine that writes to the source each frame.
 */
#include "game/Audio/AudioObjectController.h"

#include <algorithm>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "game/Audio/AudioManager.h"
#include "game/core/EventDispatcher.h"

namespace Halvek::Audio {

namespace {
constexpr const char* kFadeRoutine = "FadeVolume";
}

void AudioObjectController::Start() {
    EventDispatcher::RegisterListener(
        EventID::PauseGame, EventCallback::Bind(this, &AudioObjectController::OnPauseGame));
    EventDispatcher::RegisterListener(
        EventID::ContinueGame, EventCallback::Bind(this, &AudioObjectController::OnContinueGame));
    subscribed_ = true;
    CheckAudioSourceStart();
}

void AudioObjectController::OnDestroy() {
    // An object destroyed before its Start ran has nothing registered, so there is nothing to
    // remove.
    if (!subscribed_) {
        return;
    }
    // The callback is built from the same object and method as in Start; the two places must be
    // changed together.
    EventDispatcher::RemoveListener(EventID::PauseGame,
                                    EventCallback::Bind(this, &AudioObjectController::OnPauseGame));
    EventDispatcher::RemoveListener(
        EventID::ContinueGame, EventCallback::Bind(this, &AudioObjectController::OnContinueGame));
    subscribed_ = false;
}

void AudioObjectController::OnPauseGame(Engine::Component*, const std::any&) {
    Pause();
}
void AudioObjectController::OnContinueGame(Engine::Component*, const std::any&) {
    UnPause();
}

bool AudioObjectController::HaveAudioSource() const {
    if (!audioSource) {
        Engine::Log::Warning("AudioSource is Null");
        return false;
    }
    return true;
}

bool AudioObjectController::CanControlAudioSource() const {
    if (!HaveAudioSource()) {
        return false;
    }
    if (!audioSource->isActiveAndEnabled()) {
        Engine::Log::Warning("AudioSource is Disable");
        return false;
    }
    return true;
}

void AudioObjectController::CheckAudioSourceStart() {
    // An assigned source takes precedence over one found on this object.
    if (audioSource) {
        return;
    }
    audioSource = GetComponent<Engine::AudioSource>();
    if (!audioSource) {
        Engine::Log::Warning("AudioSource is Null");
    }
}

void AudioObjectController::ShotAudioClip(eSoundName name) {
    ShotAudioClip(name, 1.0f);
}

void AudioObjectController::ShotAudioClip(eSoundName name, float volume) {
    // The source is checked before a clip is requested, so a disabled source does not cause a
    // table load.
    if (!CanControlAudioSource() || !AudioManager::Instance()) {
        return;
    }
    auto clip = AudioManager::Instance()->GetAudioClip(name);
    if (!clip) {
        return;
    }
    // The volume is set on the source itself and stays there after the clip ends, so it also
    // applies to later sounds.
    audioSource->SetVolume(volume);
    audioSource->SetClip(std::move(clip));
    audioSource->Play();
}

void AudioObjectController::ShotAudioClipNoAdd(eSoundName name) {
    if (!CanControlAudioSource() || !AudioManager::Instance()) {
        return;
    }
    if (auto clip = AudioManager::Instance()->GetAudioClip(name)) {
        // Neither the source's clip nor its volume is changed here, unlike in ShotAudioClip.
        audioSource->PlayOneShot(std::move(clip));
    }
}

void AudioObjectController::ClearAudioClip() {
    if (HaveAudioSource()) {
        audioSource->SetClip(nullptr);
    }
}
void AudioObjectController::StopAudioClip() {
    if (HaveAudioSource()) {
        audioSource->Stop();
    }
}
void AudioObjectController::Play() {
    if (HaveAudioSource()) {
        audioSource->Play();
    }
}
void AudioObjectController::Pause() {
    if (HaveAudioSource()) {
        audioSource->Pause();
    }
}
void AudioObjectController::UnPause() {
    if (HaveAudioSource()) {
        audioSource->UnPause();
    }
}

Engine::Routine AudioObjectController::FadeRoutine(float from, float to, float duration,
                                                   std::function<void()> onDone) {
    float elapsed = 0.0f;
    while (elapsed < duration) {
        co_await Engine::NextFrame();
        elapsed += Engine::Time::deltaTime();
        // The source can disappear during the wait, so it is tested again after every frame. In
        // that case the fade ends without calling onDone.
        if (!audioSource) {
            co_return;
        }
        // The cap at 1 stops a long last frame from overshooting. Fading from 0.2 to 0.8 over 1 s
        // gives 0.5 at 0.5 s, and an elapsed time of 1.03 s still gives 0.8.
        audioSource->SetVolume(from + (to - from) * std::min(elapsed / duration, 1.0f));
    }
    if (onDone) {
        onDone();
    }
}

// Despite its name, fadeSpeed is a duration: a larger value makes a slower fade. Without a source
// the method returns early and onDone is not called.
void AudioObjectController::FadeVolume(float volume, float fadeSpeed,
                                       std::function<void()> onDone) {
    if (!HaveAudioSource()) {
        return;
    }
    // The old fade must stop before either path below, or it would go on writing over the new
    // volume. Its callback is then not called.
    StopRoutine(kFadeRoutine);
    const float target = std::clamp(volume, 0.0f, 1.0f);
    // With no time to spread the change over, or an object that is inactive in its hierarchy, the
    // volume jumps to the target and onDone runs before this method returns.
    if (fadeSpeed <= 0.0f || !gameObject()->activeInHierarchy()) {
        audioSource->SetVolume(target);
        if (onDone) {
            onDone();
        }
        return;
    }
    StartRoutine(FadeRoutine(audioSource->volume(), target, fadeSpeed, std::move(onDone)),
                 kFadeRoutine);
}

// The getters test the source directly and not through HaveAudioSource, so polling them logs
// nothing. A missing source reads as false, or as 0 for the numbers.
bool AudioObjectController::Mute() const {
    return audioSource && audioSource->mute();
}
void AudioObjectController::SetMute(bool mute) {
    if (HaveAudioSource()) {
        audioSource->SetMute(mute);
    }
}
bool AudioObjectController::IsPlaying() const {
    return audioSource && audioSource->isPlaying();
}
bool AudioObjectController::Loop() const {
    return audioSource && audioSource->loop();
}
void AudioObjectController::SetLoop(bool loop) {
    if (HaveAudioSource()) {
        audioSource->SetLoop(loop);
    }
}
float AudioObjectController::Volume() const {
    return audioSource ? audioSource->volume() : 0.0f;
}
void AudioObjectController::SetVolume(float volume) {
    if (HaveAudioSource()) {
        audioSource->SetVolume(volume);
    }
}
float AudioObjectController::SpatialBlend() const {
    return audioSource ? audioSource->spatialBlend() : 0.0f;
}
void AudioObjectController::SetSpatialBlend(float blend) {
    if (HaveAudioSource()) {
        audioSource->SetSpatialBlend(std::clamp(blend, 0.0f, 1.0f));
    }
}

}  // namespace Halvek::Audio
