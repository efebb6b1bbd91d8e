// Water spray loops. The noise and every modulation repeat exactly once per loop and the
// filters run round the loop twice, so the last sample flows into the first.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Dsp.h"
#include "Generators.h"

namespace Sfx {

namespace {

// Slow random wobble in about [-1, 1], periodic over the loop: low-passed noise read round the
// loop twice so the filter is settled on the lap that is kept.
std::vector<float> LoopedWobble(int frames, double hz, uint64_t seed) {
    Random random(seed);
    std::vector<float> white(static_cast<std::size_t>(frames));
    for (float& s : white) {
        s = random.Bipolar();
    }
    Biquad lowA;
    Biquad lowB;
    lowA.Set(FilterKind::LowPass, hz, 0.707);
    lowB.Set(FilterKind::LowPass, hz, 0.707);
    std::vector<float> out(white.size());
    float peak = 0.0f;
    for (int lap = 0; lap < 2; ++lap) {
        for (int i = 0; i < frames; ++i) {
            out[i] = lowB.Process(lowA.Process(white[i]));
        }
    }
    for (float s : out) {
        peak = std::max(peak, std::fabs(s));
    }
    for (float& s : out) {
        s /= peak;
    }
    return out;
}

// Sine with a whole number of cycles per loop.
float LoopSine(int i, int frames, int cycles) {
    return SinTurns(static_cast<double>(cycles) * i / frames);
}

}  // namespace

Buffer MakeLongSpray() {
    Buffer b(1, 2.0, true);
    const int n = b.frames();
    Random random(2001);
    std::vector<float> white(static_cast<std::size_t>(n));
    for (float& s : white) {
        s = random.Bipolar();
    }
    const std::vector<float> flutter = LoopedWobble(n, 14.0, 2002);
    Biquad high1;
    Biquad high2;
    high1.Set(FilterKind::HighPass, 350.0, 0.707);
    high2.Set(FilterKind::HighPass, 350.0, 0.707);
    Biquad low;
    Biquad hiss;
    hiss.Set(FilterKind::BandPass, 2800.0, 1.0);
    auto& out = b.channel(0);
    for (int lap = 0; lap < 2; ++lap) {
        for (int i = 0; i < n; ++i) {
            const float lfo = 0.6f * LoopSine(i, n, 1) + 0.4f * LoopSine(i, n, 3);
            if (i % 16 == 0) {
                low.Set(FilterKind::LowPass, 4200.0 * (1.0 + 0.15 * lfo), 0.707);
            }
            const float body = high2.Process(high1.Process(white[i]));
            const float water = low.Process(body) + 0.4f * hiss.Process(body);
            out[i] = water * (1.0f + 0.1f * lfo + 0.15f * flutter[i]);
        }
    }
    FinishLoop(b);
    return b;
}

Buffer MakeSprayLayer() {
    Buffer b(1, 1.6, true);
    const int n = b.frames();
    Random random(2101);
    std::vector<float> white(static_cast<std::size_t>(n));
    for (float& s : white) {
        s = random.Bipolar();
    }
    const std::vector<float> flutter = LoopedWobble(n, 25.0, 2102);
    Biquad high1;
    Biquad high2;
    Biquad low;
    high1.Set(FilterKind::HighPass, 3500.0, 0.707);
    high2.Set(FilterKind::HighPass, 3500.0, 0.707);
    low.Set(FilterKind::LowPass, 10000.0, 0.707);
    auto& out = b.channel(0);
    for (int lap = 0; lap < 2; ++lap) {
        for (int i = 0; i < n; ++i) {
            const float hiss = low.Process(high2.Process(high1.Process(white[i])));
            out[i] = hiss * (1.0f + 0.12f * LoopSine(i, n, 2) + 0.08f * flutter[i]);
        }
    }
    FinishLoop(b);
    return b;
}

}  // namespace Sfx
