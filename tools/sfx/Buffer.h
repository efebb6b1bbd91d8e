#pragma once

#include <cstddef>
#include <vector>

namespace Sfx {

// Gain pair for an equal-power pan in [-1, 1].
struct PanGains {
    float left;
    float right;
};
PanGains Pan(float pan);

// Floating-point audio being synthesised: one or two channels of equal length at kSampleRate.
// A looped buffer wraps every write past its end back to its start, so note tails and echoes
// spill into the beginning exactly as they would when the loop plays again.
class Buffer {
public:
    Buffer(int channels, double seconds, bool looped = false);

    int channels() const { return static_cast<int>(data.size()); }
    int frames() const { return static_cast<int>(data[0].size()); }
    bool looped() const { return isLooped; }
    double seconds() const;

    std::vector<float>& channel(int c) { return data[c]; }
    const std::vector<float>& channel(int c) const { return data[c]; }

    // Adds a mono value at a frame, scaled by the pan gains on a stereo buffer (a mono buffer
    // takes it unscaled). Frames outside a one-shot buffer are dropped.
    void Mix(int frame, float value, const PanGains& pan) {
        if (frame < 0 || frame >= frames()) {
            if (!isLooped) {
                return;
            }
            frame = Wrap(frame);
        }
        const auto at = static_cast<std::size_t>(frame);
        if (data.size() == 1) {
            data[0][at] += value;
            return;
        }
        data[0][at] += value * pan.left;
        data[1][at] += value * pan.right;
    }

    // Adds another buffer with the same channel count, its first frame at frame (wrapping on a
    // looped buffer, dropping what falls outside a one-shot).
    void MixBuffer(const Buffer& other, int frame);

    // Largest absolute sample over all channels.
    float Peak() const;

private:
    int Wrap(int frame) const;

    std::vector<std::vector<float>> data;
    bool isLooped;
};

// Finishing for a one-shot: removes DC, fades in over a millisecond and out over the last
// fadeOutSeconds so neither end clicks, then scales the peak to -1 dBFS.
void FinishOneShot(Buffer& buffer, double fadeOutSeconds = 0.02);

// Finishing for a loop: removes DC as a steady state around the loop (so the seam stays
// continuous) and scales the peak to -1 dBFS.
void FinishLoop(Buffer& buffer);

// Target peak of every finished sound, about -1 dBFS.
inline constexpr float kTargetPeak = 0.891f;

}  // namespace Sfx
