/*
 * Renders tones, bells and filtered noise sample by sample and adds them to whatever the buffer
 * already holds, so voices can be layered in one buffer. Each voice multiplies two level curves:
 * an envelope that shapes its start and end, and an exponential decay kept as a running product.
 * Grains are short noise bursts sent through AddNoise, and sparkles are random bells sent through
 * AddBell. Noise takes its own seed, whereas sparkles advance the caller's generator, so there the
 * order of calls changes the result.
 */
#include "Voices.h"

#include <algorithm>
#include <cmath>

#include "Buffer.h"

namespace Sfx {

namespace {

// Partials at or above this are left out, since those beyond half the sample rate would fold back
// as false lower pitches.
constexpr double kNyquistGuardHz = 19000.0;

// Per-sample multiplier of an exponential decay with the given time constant (0 = none).
double DecayStep(double seconds) {
    // Multiplying by this once per frame brings the level to 1/e, about 0.37, after the given
    // time.
    return seconds > 0.0 ? std::exp(-1.0 / (seconds * kSampleRate)) : 1.0;
}

// Attack rise and release fade of a note, by frame from its start.
struct Envelope {
    int attackFrames;
    // Counted from the start of the note, so the attack lies inside it. If the attack is longer,
    // both factors apply at once and the release fades from the level reached so far.
    int holdFrames;
    int releaseFrames;

    float Shape(int i) const {
        float g = 1.0f;
        if (i < attackFrames) {
            g *= SmoothStep(static_cast<double>(i) / attackFrames);
        }
        if (i >= holdFrames) {
            g *= 1.0f - SmoothStep(static_cast<double>(i - holdFrames) / releaseFrames);
        }
        return g;
    }
    int total() const { return holdFrames + releaseFrames; }
};

// At least one frame each, so Shape never divides by zero.
Envelope MakeEnvelope(double attack, double length, double release) {
    return {std::max(Frames(attack), 1), std::max(Frames(length), 1), std::max(Frames(release), 1)};
}

}  // namespace

void AddTone(Buffer& out, const Tone& tone) {
    const Envelope env = MakeEnvelope(tone.attack, tone.length, tone.release);
    const int first = Frames(tone.start);
    // Partials are judged at the highest pitch of the glide and dropped for the whole tone: with a
    // top of 2000 Hz, ratio 10 gives 20000 Hz and is left out.
    const double topHz = std::max(tone.hz, tone.endHz);

    struct Live {
        double ratio;
        double amp;
        double step;
    };
    std::vector<Live> live;
    // No partials means a plain sine.
    if (tone.partials.empty()) {
        live.push_back({1.0, 1.0, DecayStep(tone.decay)});
    }
    for (const Partial& p : tone.partials) {
        if (p.ratio * topHz < kNyquistGuardHz) {
            live.push_back({p.ratio, p.gain, DecayStep(tone.decay * p.decayScale)});
        }
    }
    Live* const partials = live.data();
    const std::size_t partialCount = live.size();

    // An endHz of 0 means a steady pitch.
    const int glideFrames = tone.endHz > 0.0 ? std::max(Frames(tone.glide), 1) : 0;
    // A constant factor per frame moves the pitch evenly in semitones and reaches endHz after
    // glideFrames steps.
    const double glideStep =
        glideFrames > 0 ? std::pow(tone.endHz / tone.hz, 1.0 / glideFrames) : 1.0;
    // Converts cents to a relative change in frequency: 25 cents gives about 0.0145.
    const double vibratoDepth = std::exp2(tone.vibratoCents / 1200.0) - 1.0;
    const int vibratoDelay = std::max(Frames(tone.vibratoDelay), 1);

    const PanGains pan = Pan(tone.pan);
    double hz = tone.hz;
    double phase = 0.0;
    for (int i = 0; i < env.total(); ++i) {
        double f = hz;
        if (tone.vibratoHz > 0.0) {
            // The vibrato grows over the delay time instead of waiting for it to pass.
            const double depth = vibratoDepth * SmoothStep(static_cast<double>(i) / vibratoDelay);
            f *= 1.0 + depth * SinTurns(tone.vibratoHz * i / kSampleRate);
        }
        float s = 0.0f;
        for (std::size_t k = 0; k < partialCount; ++k) {
            Live& p = partials[k];
            s += static_cast<float>(p.amp) * SinTurns(phase * p.ratio);
            p.amp *= p.step;
        }
        out.Mix(first + i, s * env.Shape(i) * static_cast<float>(tone.gain), pan);
        // Phase is summed in turns because f changes from frame to frame; computing it as f times
        // i would make the wave jump.
        phase += f / kSampleRate;
        if (i < glideFrames) {
            hz *= glideStep;
        }
    }
}

void AddBell(Buffer& out, const Bell& bell) {
    // After five time constants the level is below 1% of its start, so the bell can end there
    // unnoticed.
    const double length = bell.decay * 5.0;
    const Envelope env = MakeEnvelope(bell.attack, length * 0.8, length * 0.2);
    const int first = Frames(bell.start);
    const double ampStep = DecayStep(bell.decay);
    // The modulation fades at its own rate, so the brightness of the strike can die away before
    // the note does.
    const double indexStep = DecayStep(bell.decay * bell.indexDecay);
    // Sidebands sit at hz + k * hz * ratio; keep the ones that would fold back past Nyquist weak
    // (the k-th grows like index^k) so high bells stay clean.
    double peakIndex = bell.index;
    const double modHz = bell.hz * bell.ratio;
    // With ratio 3.5, a 5000 Hz bell has its first sideband at 22500 Hz and is capped at 0.2. At
    // 4000 Hz the first lies at 18000 and only the second is too high, so the cap is 0.6.
    if (bell.hz + modHz > kNyquistGuardHz) {
        peakIndex = std::min(peakIndex, 0.2);
    } else if (bell.hz + 2.0 * modHz > kNyquistGuardHz) {
        peakIndex = std::min(peakIndex, 0.6);
    }
    double amp = 1.0;
    double index = peakIndex / (2.0 * kPi);  // radians to turns
    const double carrierInc = bell.hz / kSampleRate;
    const double modInc = bell.hz * bell.ratio / kSampleRate;
    const PanGains pan = Pan(bell.pan);
    for (int i = 0; i < env.total(); ++i) {
        const double mod = index * SinTurns(modInc * i);
        const float s = SinTurns(carrierInc * i + mod);
        out.Mix(first + i, s * static_cast<float>(amp * bell.gain) * env.Shape(i), pan);
        amp *= ampStep;
        index *= indexStep;
    }
}

void AddNoise(Buffer& out, const NoiseBurst& burst) {
    const Envelope env = MakeEnvelope(burst.attack, burst.length, burst.release);
    const int first = Frames(burst.start);
    // The upper limit matches the size of the filter array below.
    const int stages = std::clamp(burst.stages, 1, 4);
    Biquad filters[4];
    Random random(burst.seed);
    const double endHz = burst.endHz > 0.0 ? burst.endHz : burst.hz;
    const double ratio = endHz / burst.hz;
    const double step = DecayStep(burst.decay);
    constexpr int kRetune = 16;
    const PanGains pan = Pan(burst.pan);
    double amp = 1.0;
    for (int i = 0; i < env.total(); ++i) {
        // Retuning every 16 frames saves computing the sweep for each sample. Frame 0 is included,
        // so the filters are set before their first input.
        if (i % kRetune == 0) {
            const double k = std::min(static_cast<double>(i) / Frames(burst.length), 1.0);
            // The sweep is even in octaves: 1800 to 250 Hz passes about 671 Hz halfway. It ends at
            // the burst's length and holds through the release.
            const double hz = burst.hz * std::pow(ratio, k);
            for (int s = 0; s < stages; ++s) {
                filters[s].Set(burst.kind, hz, burst.q);
            }
        }
        float x = random.Bipolar();
        for (int s = 0; s < stages; ++s) {
            x = filters[s].Process(x);
        }
        out.Mix(first + i, x * static_cast<float>(amp * burst.gain) * env.Shape(i), pan);
        amp *= step;
    }
}

void AddGrain(Buffer& out, double start, double hz, double q, double decay, float gain,
              uint64_t seed, float pan) {
    NoiseBurst grain;
    grain.start = start;
    // With the release, a grain lasts five decay times.
    grain.length = decay * 4.0;
    grain.release = decay;
    grain.attack = 0.0003;
    grain.decay = decay;
    grain.kind = FilterKind::BandPass;
    grain.hz = hz;
    grain.q = q;
    // A resonant band-pass passes little energy; lift it so q does not change loudness much.
    grain.gain = gain * std::sqrt(q) * 2.0;
    grain.seed = seed;
    grain.pan = pan;
    AddNoise(out, grain);
}

}  // namespace Sfx

namespace Sfx {

// Notes must not be empty. Each bell takes its random values in a fixed order, so reordering these
// statements changes the sound.
void AddSparkles(Buffer& out, Random& random, double from, double to, int count,
                 const std::vector<int>& notes, float gain) {
    for (int i = 0; i < count; ++i) {
        Bell b;
        b.start = random.Range(static_cast<float>(from), static_cast<float>(to));
        b.hz =
            NoteHz(notes[static_cast<std::size_t>(random.Index(static_cast<int>(notes.size())))]);
        b.gain = gain * random.Range(0.5f, 1.0f);
        b.decay = random.Range(0.06f, 0.14f);
        // Ratio 3.5 puts sidebands at 2.5 and 4.5 times the note, off its harmonics, for a glassy
        // ring.
        b.ratio = 3.5;
        b.index = 1.2;
        b.pan = random.Bipolar() * 0.6f;
        AddBell(out, b);
    }
}

}  // namespace Sfx
