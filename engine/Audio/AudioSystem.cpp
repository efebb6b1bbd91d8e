/*
 * Keeps a table of live voices and passes what sources ask for on to one back end. Play enters a
 * voice in the table and starts it; BeginFrame lets the back end move on, drops the voices that
 * ran out and tells their sources; EndFrame works out the gains again and sends on those that
 * changed. Calls that name a voice id do nothing once that id has left the table.
 */
#include "engine/Audio/AudioSystem.h"

#include <algorithm>
#include <atomic>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Audio/DeviceAudioBackend.h"
#include "engine/Audio/HeadlessAudioBackend.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"

namespace Engine {
namespace {
std::atomic<AudioOutput> chosenOutput{AudioOutput::Headless};
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, World* world)
    : backend_(std::move(backend)), world_(world ? world : &World::Current()) {
    // Without this the first BeginFrame would count all the world's time so far as elapsed.
    lastTime_ = Now();
}

AudioSystem::~AudioSystem() {
    // The time of the last BeginFrame is used, so that destruction does not read the world's
    // clock.
    for (auto& [id, voice] : voices_) {
        backend_->Stop(id, lastTime_);
    }
}

AudioSystem& AudioSystem::Get() {
    if (AudioSystem* system = Find()) {
        return *system;
    }
    std::unique_ptr<AudioBackend> backend;
    // A device constructor that throws leaves `backend` null, and the check below then picks the
    // recorder.
    if (chosenOutput.load() == AudioOutput::Device && !Application::isHeadless()) {
        try {
            backend = std::make_unique<DeviceAudioBackend>();
        } catch (const std::exception& e) {
            Log::Warning("Audio: {}; sound is recorded, not played", e.what());
        }
    }
    if (!backend) {
        backend = std::make_unique<HeadlessAudioBackend>();
    }
    World& world = World::Current();
    return *world.AddSystem(std::make_unique<AudioSystem>(std::move(backend), &world));
}

AudioSystem* AudioSystem::Find() {
    return World::HasCurrent() ? World::Current().GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::SetOutput(AudioOutput output) {
    chosenOutput.store(output);
}

HeadlessAudioBackend* AudioSystem::headless() {
    return dynamic_cast<HeadlessAudioBackend*>(backend_.get());
}

double AudioSystem::Now() const {
    return world_->time().realtimeSinceStartup;
}

// Volume 0.5, scale 0.8 and a group gain of 0.5 under a full listener volume give 0.2. A muted
// voice gets 0 but keeps running, so unmuting picks it up further on.
float AudioSystem::GainOf(const Voice& voice) const {
    const AudioSource* source = voice.source;
    if (!source || source->mute()) {
        return 0.0f;
    }
    const auto& group = source->outputAudioMixerGroup();
    return source->volume() * voice.volumeScale * (group ? group->EffectiveGain() : 1.0f) *
           listenerVolume_;
}

void AudioSystem::SetListenerVolume(float volume) {
    // Nothing is sent from here; EndFrame notices the new gains.
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::SetListenerPaused(bool paused) {
    if (listenerPaused_ == paused) {
        return;
    }
    listenerPaused_ = paused;
    // Each voice's own pause flag stays as it was, so a voice its source paused remains held when
    // the listener resumes.
    for (const auto& [id, voice] : voices_) {
        backend_->SetPaused(id, voice.paused || paused);
    }
}

VoiceId AudioSystem::Play(AudioSource& source, std::shared_ptr<const AudioClip> clip,
                          float volumeScale, bool loop, bool oneShot) {
    // Ids start at 1 and count up, which leaves 0 free to mean "no voice".
    const VoiceId id = nextVoice_++;
    Voice& voice = voices_[id];
    voice.source = &source;
    voice.volumeScale = std::max(0.0f, volumeScale);
    voice.gain = GainOf(voice);
    VoiceStart start;
    start.clip = std::move(clip);
    start.gain = voice.gain;
    start.pitch = source.pitch();
    start.loop = loop;
    // `voice.paused` stays false, so lifting the listener's pause is enough to release a voice
    // started during it.
    start.paused = listenerPaused_;
    start.time = Now();
    start.source = source.gameObject()->name();
    start.group = source.outputAudioMixerGroup() ? source.outputAudioMixerGroup()->name() : "";
    start.oneShot = oneShot;
    backend_->Start(id, start);
    return id;
}

void AudioSystem::Stop(VoiceId id) {
    // A voice stopped here is not reported through OnVoiceEnded; that is kept for voices that run
    // out.
    if (voices_.erase(id) != 0) {
        backend_->Stop(id, Now());
    }
}

void AudioSystem::SetPaused(VoiceId id, bool paused) {
    if (auto it = voices_.find(id); it != voices_.end()) {
        it->second.paused = paused;
        backend_->SetPaused(id, paused || listenerPaused_);
    }
}

void AudioSystem::SetLoop(VoiceId id, bool loop) {
    if (voices_.count(id) != 0) {
        backend_->SetLoop(id, loop);
    }
}

void AudioSystem::SetPitch(VoiceId id, float pitch) {
    if (voices_.count(id) != 0) {
        backend_->SetPitch(id, pitch);
    }
}

double AudioSystem::Position(VoiceId id) const {
    return voices_.count(id) != 0 ? backend_->Position(id) : 0.0;
}

void AudioSystem::Forget(AudioSource& source) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.source == &source) {
            backend_->Stop(it->first, Now());
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

void AudioSystem::BeginFrame() {
    const double now = Now();
    const double elapsed = std::max(0.0, now - lastTime_);
    lastTime_ = now;
    ended_.clear();
    backend_->Advance(now, elapsed, ended_);
    for (VoiceId id : ended_) {
        auto it = voices_.find(id);
        // An OnVoiceEnded call earlier in this loop may have stopped this voice already.
        if (it == voices_.end()) {
            continue;
        }
        AudioSource* source = it->second.source;
        // Erased before the callback, which may start or stop voices and so change `voices_` under
        // the iterator.
        voices_.erase(it);
        if (source) {
            source->OnVoiceEnded(id);
        }
    }
}

void AudioSystem::EndFrame() {
    // Sources, mixer parameters and the listener may all have changed during the frame.
    for (auto& [id, voice] : voices_) {
        const float gain = GainOf(voice);
        if (gain != voice.gain) {
            voice.gain = gain;
            backend_->SetGain(id, gain);
        }
    }
}

}  // namespace Engine
