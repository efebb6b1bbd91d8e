#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

// Small deterministic signal-processing blocks for the build-time sound generator.
namespace Sfx {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

// Whole frames in a duration given in seconds (rounded to nearest).
int Frames(double seconds);

// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz; fractions are allowed).
double NoteHz(double note);

inline constexpr int kSineTableBits = 12;
inline constexpr int kSineTableSize = 1 << kSineTableBits;
std::array<float, kSineTableSize + 1> MakeSineTable();
inline const std::array<float, kSineTableSize + 1> kSineTable = MakeSineTable();

// Sine of a phase given in turns (1.0 = one full cycle; any sign or size), read from a table
// with linear interpolation: cheap even in an unoptimised build and identical on every run.
inline float SinTurns(double turns) {
    // The low 32 bits of the phase in 1/2^32 turns are its fraction of a cycle.
    const auto fixed =
        static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(turns * 4294967296.0)));
    const uint32_t index = fixed >> (32 - kSineTableBits);
    constexpr uint32_t kFracMask = (1u << (32 - kSineTableBits)) - 1;
    const float frac =
        static_cast<float>(fixed & kFracMask) * (1.0f / static_cast<float>(kFracMask + 1));
    const float a = kSineTable[index];
    return a + (kSineTable[index + 1] - a) * frac;
}

// Smooth 0..1 ramp (raised cosine) of x in [0, 1]; clamps outside.
inline float SmoothStep(double x) {
    const float s = SinTurns(0.25 * std::clamp(x, 0.0, 1.0));
    return s * s;
}

// Seeded noise source: the same seed always yields the same sequence (no clock, no device).
class Random {
public:
    explicit Random(uint64_t seed) : state(seed) {}
    uint32_t NextU32();
    // Uniform in [0, 1).
    float Uniform();
    // Uniform in [-1, 1).
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }
    // Uniform in [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
    // Uniform integer in [0, count).
    int Index(int count);

private:
    uint64_t state;
};

enum class FilterKind { LowPass, HighPass, BandPass };

// Second-order filter in the usual cookbook forms; coefficients may be changed while running.
// The band-pass has 0 dB gain at its centre.
class Biquad {
public:
    void Set(FilterKind kind, double hz, double q);
    float Process(float x);

private:
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
};

// One-pole low-pass; HighPass returns the input minus the low-passed part.
class OnePole {
public:
    void SetCutoff(double hz);
    float LowPass(float x);
    float HighPass(float x) { return x - LowPass(x); }

private:
    double a = 0, y = 0;
};

// Band-limited sawtooth (polynomial step correction), for voice-like buzz sources.
class Saw {
public:
    float Next(double hz);

private:
    double phase = 0;
};

}  // namespace Sfx
