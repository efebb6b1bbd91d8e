#pragma once

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Audio/AudioBackend.h"

struct Mix_Chunk;  // SDL2_mixer's, kept out of this header

namespace Engine {

// Sound through the audio device with SDL2_mixer: each voice plays on a mixer channel, its gain
// as the channel volume. Pitch plays a resampled copy of the clip (made once per clip and pitch).
// A streamed clip (music) is decoded a piece at a time on the audio thread as its channel plays:
// the channel loops a short silent chunk and an effect writes the decoded, resampled sound over
// it. Main thread only.
class DeviceAudioBackend final : public AudioBackend {
public:
    // Opens the device; throws std::runtime_error when it cannot.
    DeviceAudioBackend();
    ~DeviceAudioBackend() override;
    DeviceAudioBackend(const DeviceAudioBackend&) = delete;
    DeviceAudioBackend& operator=(const DeviceAudioBackend&) = delete;

    const char* name() const override { return "device"; }
    void Start(VoiceId voice, const VoiceStart& start) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Stop(VoiceId voice, double time) override;
    double Position(VoiceId voice) const override;
    void Advance(double time, double elapsed, std::vector<VoiceId>& ended) override;

    static constexpr int kChannels = 32;

private:
    struct Sound;   // one clip resampled for one pitch, in the device format
    struct Stream;  // a streamed voice's decoder, shared with the audio thread
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        std::shared_ptr<Sound> sound;
        // A view of the rest of `sound` for a restart mid-clip; freed before `sound`.
        std::shared_ptr<Mix_Chunk> rest;
        int channel = -1;
        float gain = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool paused = false;
        bool tail = false;               // playing the rest of the clip once, from a restart point
        double position = 0.0;           // clip seconds played up to `since`
        double since = 0.0;              // device clock seconds
        std::shared_ptr<Stream> stream;  // set for a streamed clip
    };
    bool PlayStream(VoiceId id, Voice& voice);
    static void StreamEffect(int channel, void* bytes, int length, void* stream);
    std::shared_ptr<Sound> SoundFor(const std::shared_ptr<const AudioClip>& clip, float pitch);
    double Clock() const;
    double PositionOf(const Voice& voice) const;
    // Plays `voice` from `position` clip seconds on a free channel; false when none is free.
    bool PlayFrom(VoiceId id, Voice& voice, double position);
    void Halt(Voice& voice);

    int frequency_ = 0;
    unsigned short format_ = 0;
    int channels_ = 0;
    int bytesPerFrame_ = 0;
    std::unordered_map<VoiceId, Voice> voices_;
    std::vector<VoiceId> channelOwner_;
    std::map<std::pair<std::uint64_t, int>, std::weak_ptr<Sound>> sounds_;
    // The silent chunk a streamed voice's channel loops (the effect writes over it).
    std::vector<unsigned char> silenceBytes_;
    Mix_Chunk* silence_ = nullptr;
};

}  // namespace Engine
