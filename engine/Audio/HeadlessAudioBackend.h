#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Audio/AudioBackend.h"

namespace Engine {

class AudioStream;

// What one voice did, as the headless back end records it.
struct AudioPlayRecord {
    VoiceId voice = 0;
    std::string clip;
    std::string source;   // the source's object name
    std::string group;    // the mixer group it was routed to; empty for none
    float volume = 0.0f;  // gain at the start: source volume x mixer groups x listener
    float pitch = 1.0f;
    bool loop = false;
    bool oneShot = false;
    double startTime = 0.0;         // the world's real time, seconds
    std::optional<double> endTime;  // when it was stopped or ended by itself
    bool stopped = false;           // ended by a stop rather than by reaching its end
};

// The back end of headless runs and tests: nothing reaches a device, but every voice is
// recorded, timed against the world's real time, and (with mixing on) summed in software, sample
// by sample times its gain, into a capture buffer whose levels tests can measure.
class HeadlessAudioBackend final : public AudioBackend {
public:
    static constexpr int kMixRate = 48000;

    const char* name() const override { return "headless"; }
    void Start(VoiceId voice, const VoiceStart& start) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Stop(VoiceId voice, double time) override;
    double Position(VoiceId voice) const override;
    void Advance(double time, double elapsed, std::vector<VoiceId>& ended) override;

    // Every voice started since the last ClearRecords, in start order.
    const std::vector<AudioPlayRecord>& plays() const { return records_; }
    // The records of one clip (by name).
    std::vector<AudioPlayRecord> PlaysOf(std::string_view clip) const;
    void ClearRecords();
    int activeVoices() const { return static_cast<int>(voices_.size()); }
    // The current gain of a live voice; nullopt when it has ended.
    std::optional<float> GainOf(VoiceId voice) const;

    // Starts mixing everything that plays into a fresh stereo capture at kMixRate.
    void StartCapture();
    // The interleaved stereo samples mixed since StartCapture; capture goes on.
    const std::vector<float>& capture() const { return capture_; }
    void StopCapture();

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float gain = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool paused = false;
        double position = 0.0;  // in clip sample frames
        std::size_t record = 0;
        // A streamed clip's decoder and the piece of it decoded last (made when first mixed).
        std::shared_ptr<AudioStream> stream;
        std::vector<float> window;
        int windowStart = 0;
        int windowFrames = 0;
    };
    // Sample `channel` of frame `frame` of the voice's clip (decoded or streamed).
    float SampleAt(Voice& voice, std::size_t frame, int channel);
    // Plays `voice` for `frames` output frames; false once it reached its end.
    bool Render(Voice& voice, std::size_t frames, float* out);

    std::unordered_map<VoiceId, Voice> voices_;
    std::vector<VoiceId> order_;  // start order, so mixing is reproducible
    std::vector<AudioPlayRecord> records_;
    std::size_t recordBase_ = 0;  // records dropped by ClearRecords
    bool capturing_ = false;
    double pendingFrames_ = 0.0;
    std::vector<float> capture_;
};

}  // namespace Engine
