#pragma once

#include <cstdint>
#include <vector>

#include "Dsp.h"

namespace Sfx {

class Buffer;

// One sine component of a tone: frequency ratio to the fundamental, gain, and how its decay
// time compares with the tone's (below 1 dies away sooner, which softens the tail).
struct Partial {
    double ratio = 1.0;
    double gain = 1.0;
    double decayScale = 1.0;
};

// Additive tone with a smooth attack, exponential decay while held, and a smooth release.
// Times are seconds from the start of the buffer.
struct Tone {
    double start = 0.0;
    double hz = 440.0;
    double endHz = 0.0;   // glide target; 0 keeps the pitch
    double glide = 0.0;   // seconds to reach endHz (exponential in pitch)
    double length = 0.3;  // held time before the release
    double gain = 0.5;
    double attack = 0.005;
    double decay = 0.0;  // amplitude time constant while held; 0 holds steady
    double release = 0.05;
    double vibratoHz = 0.0;
    double vibratoCents = 0.0;
    double vibratoDelay = 0.0;  // vibrato fades in over this time
    float pan = 0.0f;
    std::vector<Partial> partials;  // empty: a pure sine at hz
};
void AddTone(Buffer& out, const Tone& tone);

// Two-operator FM bell: the modulation index falls faster than the amplitude, so the sound
// starts bright and settles into a purer ring. Ratio 1 or 2 is harmonic, 3.5 glassy, 1.4
// metallic.
struct Bell {
    double start = 0.0;
    double hz = 880.0;
    double gain = 0.5;
    double decay = 0.4;  // amplitude time constant
    double ratio = 3.5;
    double index = 2.0;
    double indexDecay = 0.3;  // fraction of decay for the index
    double attack = 0.002;
    float pan = 0.0f;
};
void AddBell(Buffer& out, const Bell& bell);

// Seeded white noise through a filter whose frequency sweeps from hz to endHz (exponential).
// The envelope rises over attack, decays with decay while held (0 holds), and fades over
// release at the end of length.
struct NoiseBurst {
    double start = 0.0;
    double length = 0.1;
    double gain = 0.5;
    double attack = 0.002;
    double decay = 0.0;
    double release = 0.01;
    FilterKind kind = FilterKind::BandPass;
    double hz = 2000.0;
    double endHz = 0.0;  // 0 keeps hz
    double q = 0.707;
    int stages = 1;  // cascaded filters for a steeper slope
    float pan = 0.0f;
    uint64_t seed = 1;
};
void AddNoise(Buffer& out, const NoiseBurst& burst);

// Short filtered click: a tiny resonant noise grain, the building block of crackles, claps and
// rustles.
void AddGrain(Buffer& out, double start, double hz, double q, double decay, float gain,
              uint64_t seed, float pan = 0.0f);

}  // namespace Sfx

namespace Sfx {

// Scatters count short glassy bell tinkles between from and to (seconds), each on a random
// note of notes (MIDI numbers), with gains between gain / 2 and gain.
void AddSparkles(Buffer& out, Random& random, double from, double to, int count,
                 const std::vector<int>& notes, float gain);

}  // namespace Sfx
