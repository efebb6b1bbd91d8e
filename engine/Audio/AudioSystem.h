#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Audio/AudioBackend.h"
#include "engine/Core/World.h"

namespace Engine {

class AudioClip;
class AudioMixerGroup;
class AudioSource;
class HeadlessAudioBackend;

// Where a world's sound goes.
enum class AudioOutput { Headless, Device };

// A world's audio: the voices of its sources on one back end, their gains kept up to date with
// the sources, the mixer groups they are routed to and the listener's volume. Voices run on the
// world's real time (a time scale of 0 does not stop sound; pausing the listener does). Made on
// first use; main thread only.
class AudioSystem final : public WorldSystem {
public:
    // Runs on `world`'s real time (the current world when null).
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend, World* world = nullptr);
    ~AudioSystem() override;

    // The current world's system, made with the process's output choice.
    static AudioSystem& Get();
    // The current world's system if it has one (nothing is made).
    static AudioSystem* Find();
    // Device output is used by worlds made after this (the windowed app); headless runs
    // (Application::isHeadless) always record. A device that cannot open falls back to headless.
    static void SetOutput(AudioOutput output);

    AudioBackend& backend() { return *backend_; }
    // The recorder when this world is headless, else null.
    HeadlessAudioBackend* headless();

    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume);
    bool listenerPaused() const { return listenerPaused_; }
    void SetListenerPaused(bool paused);

    // --- Used by AudioSource ---
    VoiceId Play(AudioSource& source, std::shared_ptr<const AudioClip> clip, float volumeScale,
                 bool loop, bool oneShot);
    void Stop(VoiceId voice);
    void SetPaused(VoiceId voice, bool paused);
    void SetLoop(VoiceId voice, bool loop);
    void SetPitch(VoiceId voice, float pitch);
    double Position(VoiceId voice) const;
    bool IsLive(VoiceId voice) const { return voices_.count(voice) != 0; }
    // The source goes: its voices stop and forget it.
    void Forget(AudioSource& source);

    int order() const override { return -100; }
    void BeginFrame() override;
    void EndFrame() override;

private:
    struct Voice {
        AudioSource* source = nullptr;
        float volumeScale = 1.0f;
        bool paused = false;  // by the source; the listener's pause comes on top
        float gain = 0.0f;
    };
    float GainOf(const Voice& voice) const;
    double Now() const;

    std::unique_ptr<AudioBackend> backend_;
    World* world_;
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId nextVoice_ = 1;
    float listenerVolume_ = 1.0f;
    bool listenerPaused_ = false;
    double lastTime_ = 0.0;
    std::vector<VoiceId> ended_;
};

}  // namespace Engine
