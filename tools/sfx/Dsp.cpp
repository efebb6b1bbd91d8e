/*
 * Provides the arithmetic under the synthesis: time and pitch conversion, seeded noise, filters
 * and a sawtooth. Filters and oscillator carry memory from sample to sample, so each signal needs
 * its own object and its samples must be fed in order. Frequencies are set before processing;
 * until then a Biquad passes its input unchanged and the OnePole low-pass stays at zero.
 */
#include "Dsp.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Sfx {

namespace {

// Correction of a unit step at phase 0 for a phase advancing dt per sample.
double PolyBlep(double t, double dt) {
    // Covers the sample just after the wrap; the branch below covers the one just before it. At t
    // = 0 the result is -1, which lifts the sawtooth from -1 to 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

// The extra last entry lets SinTurns read index + 1 from the final interval without wrapping.
std::array<float, kSineTableSize + 1> MakeSineTable() {
    std::array<float, kSineTableSize + 1> t{};
    for (int i = 0; i <= kSineTableSize; ++i) {
        t[static_cast<std::size_t>(i)] =
            static_cast<float>(std::sin(2.0 * kPi * i / kSineTableSize));
    }
    return t;
}

int Frames(double seconds) {
    return static_cast<int>(std::lround(seconds * kSampleRate));
}

double NoteHz(double note) {
    return 440.0 * std::exp2((note - 69.0) / 12.0);
}

uint32_t Random::NextU32() {
    // splitmix64: tiny, well mixed and fully specified.
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

float Random::Uniform() {
    // Keeps 24 bits, which a float holds exactly, so the result cannot round up to 1.0.
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
}

int Random::Index(int count) {
    // Scales the 32-bit draw and keeps the high word: with count 4, 0xC0000000 gives 3.
    return static_cast<int>((static_cast<uint64_t>(NextU32()) * static_cast<uint64_t>(count)) >>
                            32);
}

void Biquad::Set(FilterKind kind, double hz, double q) {
    // The upper bound is 19845 Hz, short of half the sample rate, where the formulas break down.
    hz = std::clamp(hz, 10.0, kSampleRate * 0.45);
    const double w = 2.0 * kPi * hz / kSampleRate;
    const double cw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    double n0 = 0, n1 = 0, n2 = 0;
    switch (kind) {
        case FilterKind::LowPass:
            n0 = (1.0 - cw) * 0.5;
            n1 = 1.0 - cw;
            n2 = n0;
            break;
        case FilterKind::HighPass:
            n0 = (1.0 + cw) * 0.5;
            n1 = -(1.0 + cw);
            n2 = n0;
            break;
        case FilterKind::BandPass:
            n0 = alpha;
            n1 = 0.0;
            n2 = -alpha;
            break;
    }
    b0 = n0 / a0;
    b1 = n1 / a0;
    b2 = n2 / a0;
    a1 = -2.0 * cw / a0;
    a2 = (1.0 - alpha) / a0;
}

float Biquad::Process(float x) {
    // Transposed direct form II.
    const double y = b0 * x + z1;
    // Reads z2 from the previous sample, so it must run before z2 is updated.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return static_cast<float>(y);
}

void OnePole::SetCutoff(double hz) {
    a = 1.0 - std::exp(-2.0 * kPi * hz / kSampleRate);
}

float OnePole::LowPass(float x) {
    y += a * (x - y);
    return static_cast<float>(y);
}

float Saw::Next(double hz) {
    const double dt = hz / kSampleRate;
    double value = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    phase += dt;
    phase -= std::floor(phase);
    return static_cast<float>(value);
}

}  // namespace Sfx
