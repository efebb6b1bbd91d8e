/*
 * Starts and controls the voices of one source: a single main voice from Play, plus any number of
 * overlapping one-shots. The source keeps only voice ids, with 0 meaning no main voice, and
 * forwards changes to the AudioSystem that plays them. OnVoiceEnded removes ids from this record,
 * and one paused flag covers the main voice and the one-shots together. Disabling the source stops
 * everything.
 */
#include "engine/Audio/AudioSource.h"

#include <algorithm>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Core/Log.h"

namespace Engine {

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) {
    // The lower limit keeps the pitch above zero, so a voice can be slowed but not halted or
    // reversed. It is stored even when no system exists.
    pitch_ = std::clamp(pitch, 0.05f, 3.0f);
    if (AudioSystem* system = AudioSystem::Find()) {
        if (main_) {
            system->SetPitch(main_, pitch_);
        }
        for (VoiceId voice : oneShots_) {
            system->SetPitch(voice, pitch_);
        }
    }
}

// Reaches the main voice only, since one-shots are started with looping off.
void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (main_) {
        if (AudioSystem* system = AudioSystem::Find()) {
            system->SetLoop(main_, loop);
        }
    }
}

void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
}

// A paused source reports false even while it still holds voices.
bool AudioSource::isPlaying() const {
    return !paused_ && (main_ != 0 || !oneShots_.empty());
}

// Follows the main voice and gives 0 when there is none, even if one-shots are sounding.
float AudioSource::time() const {
    AudioSystem* system = AudioSystem::Find();
    return main_ && system ? static_cast<float>(system->Position(main_)) : 0.0f;
}

bool AudioSource::CanPlay(const char* what) const {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on {}: {} ignored, the source is not active and enabled", name(),
                     what);
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) {
        return;
    }
    if (!clip_) {
        Log::Warning("AudioSource on {}: Play without a clip", name());
        return;
    }
    AudioSystem& system = AudioSystem::Get();
    // A second Play restarts the sound instead of layering it, while one-shots carry on.
    if (main_) {
        system.Stop(main_);
    }
    // The flag is shared, so clearing it for the new main voice must also release the one-shots
    // that Pause held.
    if (paused_) {
        paused_ = false;
        for (VoiceId voice : oneShots_) {
            system.SetPaused(voice, false);
        }
    }
    main_ = system.Play(*this, clip_, 1.0f, loop_, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!CanPlay("PlayOneShot")) {
        return;
    }
    if (!clip) {
        Log::Warning("AudioSource on {}: PlayOneShot without a clip", name());
        return;
    }
    oneShots_.push_back(AudioSystem::Get().Play(*this, std::move(clip), volumeScale, false, true));
}

// Clears the paused flag as well, so a source stopped while paused does not stay paused. Without a
// system there are no voices to end, and only the ids are dropped.
void AudioSource::Stop() {
    paused_ = false;
    AudioSystem* system = AudioSystem::Find();
    if (!system) {
        main_ = 0;
        oneShots_.clear();
        return;
    }
    if (main_) {
        system->Stop(std::exchange(main_, 0));
    }
    for (VoiceId voice : oneShots_) {
        system->Stop(voice);
    }
    oneShots_.clear();
}

void AudioSource::Pause() {
    paused_ = true;
    if (AudioSystem* system = AudioSystem::Find()) {
        if (main_) {
            system->SetPaused(main_, true);
        }
        for (VoiceId voice : oneShots_) {
            system->SetPaused(voice, true);
        }
    }
}

void AudioSource::UnPause() {
    paused_ = false;
    if (AudioSystem* system = AudioSystem::Find()) {
        if (main_) {
            system->SetPaused(main_, false);
        }
        for (VoiceId voice : oneShots_) {
            system->SetPaused(voice, false);
        }
    }
}

// Ids that match nothing are ignored, so a late report for a replaced main voice leaves the new
// one alone.
void AudioSource::OnVoiceEnded(VoiceId voice) {
    if (main_ == voice) {
        main_ = 0;
    }
    std::erase(oneShots_, voice);
}

void AudioSource::OnEnable() {
    // Runs on each enable, not just the first. Testing the clip here avoids the warning Play would
    // log.
    if (playOnAwake_ && clip_) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    // Uses Find rather than Get, so destroying a source copes with having no system.
    if (AudioSystem* system = AudioSystem::Find()) {
        system->Forget(*this);
    }
}

// Listener volume and pause are kept in the AudioSystem, and these methods only pass them on.
float AudioListener::volume() {
    return AudioSystem::Get().listenerVolume();
}

void AudioListener::SetVolume(float volume) {
    AudioSystem::Get().SetListenerVolume(volume);
}

bool AudioListener::pause() {
    return AudioSystem::Get().listenerPaused();
}

void AudioListener::SetPause(bool pause) {
    AudioSystem::Get().SetListenerPaused(pause);
}

}  // namespace Engine
