/*
 * Feeds the signal through four damped delay loops in parallel, then runs their sum through two
 * allpass stages in series to thicken the echoes. ApplyReverb builds fresh rooms for each call and
 * collects their output apart from the buffer. It adds that output only after the last lap, so the
 * rooms read the dry signal throughout.
 */
#include "Reverb.h"

#include "Buffer.h"

namespace Sfx {

namespace {

// Unequal lengths keep the echoes of the four loops from landing together and ringing at one
// pitch.
constexpr std::array<int, 4> kCombFrames = {1116, 1277, 1422, 1557};
constexpr std::array<int, 2> kAllpassFrames = {556, 341};
constexpr float kInputGain = 0.12f;

}  // namespace

Room::Room(const ReverbSettings& settings, int spread)
    : feedback(static_cast<float>(settings.feedback)),
      damping(static_cast<float>(settings.damping)) {
    for (std::size_t i = 0; i < combs.size(); ++i) {
        combs[i].line.assign(static_cast<std::size_t>(kCombFrames[i] + spread), 0.0f);
    }
    for (std::size_t i = 0; i < allpasses.size(); ++i) {
        allpasses[i].line.assign(static_cast<std::size_t>(kAllpassFrames[i] + spread), 0.0f);
    }
}

float Room::Process(float input) {
    float out = 0.0f;
    for (Comb& c : combs) {
        const float y = c.line[c.at];
        // This low-pass has a gain of 1 at the lowest frequencies, so the echoes die away as long
        // as feedback stays below 1.
        c.store = y * (1.0f - damping) + c.store * damping;
        c.line[c.at] = input * kInputGain + c.store * feedback;
        if (++c.at == c.line.size()) {
            c.at = 0;
        }
        out += y;
    }
    for (Allpass& a : allpasses) {
        const float delayed = a.line[a.at];
        const float y = delayed - out;
        a.line[a.at] = out + delayed * 0.5f;
        if (++a.at == a.line.size()) {
            a.at = 0;
        }
        out = y;
    }
    return out;
}

void ApplyReverb(Buffer& buffer, const ReverbSettings& settings) {
    const int n = buffer.frames();
    const bool stereo = buffer.channels() == 2;
    Room left(settings, 0);
    Room right(settings, 23);
    const float wet = static_cast<float>(settings.wet);
    std::vector<float> wetLeft(static_cast<std::size_t>(n));
    std::vector<float> wetRight(stereo ? static_cast<std::size_t>(n) : 0);
    // The second lap overwrites the first. By then the delay lines hold the end of the loop, so
    // its tail sounds under the start.
    const int laps = buffer.looped() ? 2 : 1;
    for (int lap = 0; lap < laps; ++lap) {
        for (int i = 0; i < n; ++i) {
            float in = buffer.channel(0)[i];
            if (stereo) {
                in = 0.5f * (in + buffer.channel(1)[i]);
            }
            wetLeft[i] = left.Process(in);
            if (stereo) {
                wetRight[i] = right.Process(in);
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        buffer.channel(0)[i] += wet * wetLeft[i];
        if (stereo) {
            buffer.channel(1)[i] += wet * wetRight[i];
        }
    }
}

}  // namespace Sfx
