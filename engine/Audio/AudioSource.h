#pragma once

#include <memory>
#include <vector>

#include "engine/Audio/AudioBackend.h"
#include "engine/Core/Component.h"

namespace Engine {

class AudioClip;
class AudioMixerGroup;

// Plays clips: one main clip (Play, which replaces what played before) and any number of
// overlapping one-shots, routed to a mixer group. The final gain of a voice is volume x the
// one-shot's scale x the mixer groups up to the master x the listener volume (0 when muted).
// A source that is disabled or destroyed stops. Main thread only.
class AudioSource : public Component {
public:
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
    // 0 to 1.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    // Playback speed and pitch together, 0.05 to 3; applies to what plays now too.
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    // Applies to the main clip now playing too.
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    // 0 (flat) to 1 (fully 3D); kept for the game, sound is not positioned on the desktop.
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);
    // Play the clip when the source wakes; off by default.
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return group_; }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
        group_ = std::move(group);
    }

    // Something of this source is sounding (paused voices do not count).
    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const;

    // Starts the clip from its beginning, replacing the main clip now playing.
    void Play();
    // Plays `clip` once on top of everything else, at volume x `volumeScale`.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // Stops the main clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();

    // Called by the audio system when a voice ended by itself.
    void OnVoiceEnded(VoiceId voice);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool CanPlay(const char* what) const;

    std::shared_ptr<const AudioClip> clip_;
    std::shared_ptr<AudioMixerGroup> group_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float spatialBlend_ = 0.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = false;
    bool paused_ = false;
    VoiceId main_ = 0;
    std::vector<VoiceId> oneShots_;
};

// The ears of the scene. Its volume scales everything every source plays; pausing it holds
// every voice. Both belong to the current world (not to a listener component).
class AudioListener : public Component {
public:
    static float volume();
    static void SetVolume(float volume);
    static bool pause();
    static void SetPause(bool pause);
};

}  // namespace Engine
