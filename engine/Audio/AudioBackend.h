#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AudioClip;

using VoiceId = std::uint64_t;

// One sound to start: a clip with its final gain (source, mixer groups and listener applied).
struct VoiceStart {
    std::shared_ptr<const AudioClip> clip;
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool paused = false;  // start held (the listener is paused)
    double time = 0.0;    // the world's real time at the start, seconds
    // For the record of what played.
    std::string source;
    std::string group;
    bool oneShot = false;
};

// What turns voices into sound: a device (SDL2_mixer channels) or the headless recorder. The
// audio system owns one per world and calls it on the main thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    virtual void Start(VoiceId voice, const VoiceStart& start) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    // Ends the voice at once; `time` is the world's real time.
    virtual void Stop(VoiceId voice, double time) = 0;
    // Seconds into the clip (at pitch 1) the voice has played.
    virtual double Position(VoiceId voice) const = 0;
    // Brings the output up to the world's real time `time`, `elapsed` seconds after the last
    // call, and appends the voices that ended by themselves to `ended`.
    virtual void Advance(double time, double elapsed, std::vector<VoiceId>& ended) = 0;
};

}  // namespace Engine
