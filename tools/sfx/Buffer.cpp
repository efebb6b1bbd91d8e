/*
 * Stores sound as one float vector per channel, adds other buffers into it and brings the result
 * to its final level. Sounds are summed without limiting, so the finishing step comes last: it
 * removes any constant offset and then scales the peak to the target. Looped buffers wrap what
 * falls outside their length, while others drop it.
 */
#include "Buffer.h"

#include <algorithm>
#include <cmath>

#include "Dsp.h"

namespace Sfx {

namespace {

constexpr double kDcCutoffHz = 18.0;

// One gain for all channels keeps the stereo balance. Silence is left alone, since its peak of
// zero cannot be divided by.
void Normalise(Buffer& buffer) {
    const float peak = buffer.Peak();
    if (peak <= 0.0f) {
        return;
    }
    const float gain = kTargetPeak / peak;
    for (int c = 0; c < buffer.channels(); ++c) {
        for (float& s : buffer.channel(c)) {
            s *= gain;
        }
    }
}

}  // namespace

// At least one channel and one frame are made, even for a zero length, so Wrap has no zero to
// divide by.
Buffer::Buffer(int channels, double seconds, bool looped)
    : data(static_cast<std::size_t>(std::max(channels, 1)),
           std::vector<float>(static_cast<std::size_t>(std::max(Frames(seconds), 1)), 0.0f)),
      isLooped(looped) {}

double Buffer::seconds() const {
    return static_cast<double>(frames()) / kSampleRate;
}

PanGains Pan(float pan) {
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * 0.125;  // turns, 0..0.25
    // Sine and cosine of the same angle keep the total power constant. The centre gives about
    // 0.707 on both sides, and -1 gives 1 and 0.
    return {SinTurns(angle + 0.25), SinTurns(angle)};
}

int Buffer::Wrap(int frame) const {
    const int n = frames();
    frame %= n;
    // The remainder keeps the sign of the frame: with 10 frames, -3 stays -3 and becomes 7 here.
    return frame < 0 ? frame + n : frame;
}

void Buffer::MixBuffer(const Buffer& other, int frame) {
    const int n = frames();
    const int count = other.frames();
    // Channels are paired by index, so a mono source reaches only the first channel of a stereo
    // buffer.
    for (int c = 0; c < std::min(channels(), other.channels()); ++c) {
        float* dst = data[static_cast<std::size_t>(c)].data();
        const float* src = other.channel(c).data();
        for (int i = 0; i < count; ++i) {
            int at = frame + i;
            if (at < 0 || at >= n) {
                if (!isLooped) {
                    continue;
                }
                at = Wrap(at);
            }
            dst[at] += src[i];
        }
    }
}

float Buffer::Peak() const {
    float peak = 0.0f;
    for (const auto& ch : data) {
        for (float s : ch) {
            peak = std::max(peak, std::fabs(s));
        }
    }
    return peak;
}

void FinishOneShot(Buffer& buffer, double fadeOutSeconds) {
    const int n = buffer.frames();
    // Capping both fades at half the length keeps them from overlapping in very short sounds.
    const int fadeIn = std::min(Frames(0.001), n / 2);
    const int fadeOut = std::min(Frames(fadeOutSeconds), n / 2);
    for (int c = 0; c < buffer.channels(); ++c) {
        auto& ch = buffer.channel(c);
        OnePole dc;
        dc.SetCutoff(kDcCutoffHz);
        for (float& s : ch) {
            s = dc.HighPass(s);
        }
        for (int i = 0; i < fadeIn; ++i) {
            ch[i] *= SmoothStep(static_cast<double>(i) / fadeIn);
        }
        for (int i = 0; i < fadeOut; ++i) {
            ch[n - 1 - i] *= SmoothStep(static_cast<double>(i) / fadeOut);
        }
    }
    Normalise(buffer);
}

void FinishLoop(Buffer& buffer) {
    for (int c = 0; c < buffer.channels(); ++c) {
        auto& ch = buffer.channel(c);
        const int n = static_cast<int>(ch.size());
        OnePole dc;
        dc.SetCutoff(kDcCutoffHz);
        // First lap only settles the filter; the second writes the steady-state result.
        for (int i = 0; i < n; ++i) {
            dc.HighPass(ch[i]);
        }
        for (float& s : ch) {
            s = dc.HighPass(s);
        }
    }
    Normalise(buffer);
}

}  // namespace Sfx
